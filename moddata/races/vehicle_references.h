#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace moddata {

enum class VehicleKind { OnFoot, Land, Sea, Air };

// A vehicle model id the designer may type as a checkpoint's car id, as the
// page's reference list names it.
struct VehicleReference {
  std::int32_t id;
  std::string_view name;
  VehicleKind kind;
  int blanksBeforeKind = 2;  // a handful of items have always had one
};

// "On Foot or Swim" first, then the land, sea and air vehicles, each group in
// ascending id order.
extern const std::array<VehicleReference, 192> kVehicleReferences;

// The list item: "400 = LandStalker  (land)", or "1 = On Foot or Swim".
std::string ReferenceItemText(const VehicleReference& vehicle);

}  // namespace moddata
