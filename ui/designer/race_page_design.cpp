/*
 * Holds two constant tables, one for each designer page, and hands out the one that fits a race
 * set. The page builder reads names, captions and the few differing measures from the table, so
 * one piece of layout code serves both pages. The tables last as long as the program, so a
 * reference from DesignOf can be kept.
 */
#include "race_page_design.h"

namespace ui {
namespace {

// Fields must stay in the order the struct declares them, as designated initialisers require; one
// left out would be null, zero or false without an error. Lists by medal run Gold, Silver, Bronze.
// The spin edits are numbered in pairs, minutes before seconds: medal m has 2m + 1 and 2m + 2, so
// Silver, m = 1, has LMDSpinEdit3 and LMDSpinEdit4.
constexpr RacePageDesign kNorth = {
    .page = "TabSheet5",
    .nameEdit = "MaskEdit1",
    .selector = "ComboBox1",
    .saveButton = "Button1",
    .thresholdCaptions = {"Gold Threshold", "Silver Threshold", "Bronze Threshold"},
    .minutesEdits = {"LMDSpinEdit1", "LMDSpinEdit3", "LMDSpinEdit5"},
    .secondsEdits = {"LMDSpinEdit2", "LMDSpinEdit4", "LMDSpinEdit6"},
    .startEdits = {"MaskEdit4", "MaskEdit5", "MaskEdit6"},
    .grid = "StringGrid1",
    .loadTextButton = "Button5",
    .viewButton = "Button11",
    .referenceList = "ComboBox3",
    .referenceListEndsEmpty = false,
    .problemsLine = "RaceProblems1",
    .stats = {.groupBox = "GroupBox1",
              .medalsCaption = "StaticText29",
              .medalPictures = {"LMDNImage1", "LMDNImage2", "LMDNImage3"},
              .medalCounts = {"Label15", "Label16", "Label17"},
              .totalRacedCaption = "StaticText21",
              .totalRaced = "Label6",
              .totalRacedLeft = 39,
              .totalEarnedCaption = "StaticText22",
              .totalEarnedCaptionWidth = 75,
              .totalEarnedCaptionBold = true,
              .totalEarned = "Label7",
              .bestTimesCaption = "StaticText20",
              .bestTimesCaptionLeft = 150,
              .bestTimes = {"Label1", "Label2", "Label3", "Label4", "Label5"},
              .resetButton = "Button3"},
};

// Here the spin edit pairs start at 7, so Silver has 9 and 10. Besides names and caption texts,
// this page differs in an empty last item in the reference list, a narrower total earned caption
// that is not bold, 65 against 75, and slightly shifted lefts: 42 against 39 for total raced, 154
// against 150 for the best times caption.
constexpr RacePageDesign kSouth = {
    .page = "TabSheet6",
    .nameEdit = "MaskEdit2",
    .selector = "ComboBox2",
    .saveButton = "Button2",
    .thresholdCaptions = {"Gold Time Threshold", "Silver Time Threshold", "Bronze Time Threshold"},
    .minutesEdits = {"LMDSpinEdit7", "LMDSpinEdit9", "LMDSpinEdit11"},
    .secondsEdits = {"LMDSpinEdit8", "LMDSpinEdit10", "LMDSpinEdit12"},
    .startEdits = {"MaskEdit10", "MaskEdit11", "MaskEdit12"},
    .grid = "StringGrid2",
    .loadTextButton = "Button6",
    .viewButton = "Button12",
    .referenceList = "ComboBox4",
    .referenceListEndsEmpty = true,
    .problemsLine = "RaceProblems2",
    .stats = {.groupBox = "GroupBox2",
              .medalsCaption = "StaticText33",
              .medalPictures = {"LMDNImage4", "LMDNImage5", "LMDNImage6"},
              .medalCounts = {"Label18", "Label19", "Label20"},
              .totalRacedCaption = "StaticText31",
              .totalRaced = "Label13",
              .totalRacedLeft = 42,
              .totalEarnedCaption = "StaticText32",
              .totalEarnedCaptionWidth = 65,
              .totalEarnedCaptionBold = false,
              .totalEarned = "Label14",
              .bestTimesCaption = "StaticText30",
              .bestTimesCaptionLeft = 154,
              .bestTimes = {"Label8", "Label9", "Label10", "Label11", "Label12"},
              .resetButton = "Button4"},
};

}  // namespace

// Any set other than North gets the South table, so a further set would need its own case here.
const RacePageDesign& DesignOf(moddata::RaceSet set) {
  return set == moddata::RaceSet::North ? kNorth : kSouth;
}

}  // namespace ui
