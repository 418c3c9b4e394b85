#pragma once
// Report measures: everything is laid out in twips (1440 to the inch).
namespace platform::report {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
// Line weights count screen pixels of 15 twips each.
constexpr double kTwipsPerLineWeight = 15.0;

}  // namespace platform::report
