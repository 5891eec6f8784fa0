/*
 * Supplies the race names that fill the sample game folder, one constant table for the North set
 * and one for the South. WriteNames in the sample tool copies a table in order into that set's
 * names file, so a name's position is its race index, counted from 0. The order matters: the
 * sample races are saved under fixed indexes, and inserting or moving a name would pair them with
 * other names.
 */
#pragma once

#include <array>
#include <string_view>

namespace tools {

// Plausible race names for the sample game folder, one per race index.
inline constexpr std::array<std::string_view, 50> kNorthRaceNames = {
    "Doherty Dash", "Calton Heights Climb", "Chinatown Sprint", "Downtown SF Loop",
    "Financial District Run", "Garcia Getaway", "Hashbury Hustle", "Juniper Hill Jump",
    "King's Cross", "Ocean Flats Flyer", "Palisades Plunge", "Paradiso Parade",
    "Queens Quarter Mile", "Santa Flora Spin", "Battery Point Blast", "Easter Basin Bolt",
    "Gant Bridge Gauntlet", "Esplanade North", "Avispa Country Club", "Missionary Hill",
    "Mount Chiliad Descent", "Angel Pine Circuit", "Back o Beyond Trail", "Shady Creeks Scramble",
    "Whetstone Wander", "Bayside Marina", "El Quebrados Express", "Las Barrancas Loop",
    "Tierra Robada Tour", "Sherman Dam Drop", "Fort Carson Flight", "Bone County Burn",
    "Verdant Meadows Mile", "Las Payasadas Pursuit", "Regular Tom Run", "Arco del Oeste",
    "The Strip Showdown", "Come-A-Lot Cruise", "Old Venturas Strip", "Redsands Rally",
    "Rockshore Run", "Julius Thruway Ring", "Prickle Pine Pace", "Whitewood Estates",
    "LVA Freight Depot", "Yellow Bell Yard", "Pilgrim Parkway", "Blackfield Chase",
    "Spinybed Sprint", "K.A.C.C. Dash"};

// The length is part of the type WriteNames takes, so both tables stay at 50. One name too many
// does not compile, but one too few compiles and leaves an empty name at the end. South race 45,
// one of those the sample tool saves, is "Mulholland Intersection" here.
inline constexpr std::array<std::string_view, 50> kSouthRaceNames = {
    "Grove Street Getaway", "Ganton Gallop", "Idlewood Interstate", "Jefferson Jaunt",
    "East Los Santos Loop", "Los Flores Flyer", "Willowfield Whip", "Playa del Seville",
    "Ocean Docks Dash", "El Corona Circuit", "Little Mexico Mile", "Verdant Bluffs Run",
    "Commerce Crawl", "Pershing Square Sprint", "Market Street Mayhem", "Vinewood Vista",
    "Mulholland Madness", "Richman Rush", "Rodeo Ride", "Santa Maria Beach",
    "Verona Beach Boulevard", "Marina Mile", "Temple Drive", "Downtown LS Dash",
    "Glen Park Glide", "Jefferson Motel Run", "Las Colinas Climb", "East Beach Blast",
    "Palomino Creek Pace", "Montgomery Mile", "Dillimore Dash", "Blueberry Bolt",
    "Fern Ridge Run", "Hampton Barns Hop", "Red County Rally", "Flint County Flyer",
    "Leafy Hollow Loop", "Fallen Tree Trail", "Beacon Hill Burn", "The Panopticon",
    "Hilltop Farm Hustle", "Fisher's Lagoon", "Easter Bay Chemicals", "Flint Intersection",
    "Los Santos Inlet", "Mulholland Intersection", "Unity Station Sprint", "Conference Center",
    "Verdant Bluffs Descent", "Santa Maria Pier"};

}  // namespace tools
