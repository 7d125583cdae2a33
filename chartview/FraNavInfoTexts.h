// The eight-language texts of the navigation-information panel's GPS, route and next-point
// blocks, of the route-navigation window's matching sections and of the value entry dialog.
#pragma once

#include "base/texts/KvLanguage.h"

namespace NavInfoText {
extern const TLanguageStrings GPSHeader;        // "GPS and water way"
extern const TLanguageStrings SwitchHint;       // "Switch position of GPS panel"
extern const TLanguageStrings Used;             // "used"
extern const TLanguageStrings InView;           // "in view"
extern const TLanguageStrings Angle;            // "Angle"
extern const TLanguageStrings Distance;         // "Distance"
extern const TLanguageStrings Speed;            // "Speed"
extern const TLanguageStrings SelectedRoute;    // "Selected route"
extern const TLanguageStrings NextRoutePoint;   // "Next route point"
extern const TLanguageStrings PrevRoutePoint;   // "Previous route point"
extern const TLanguageStrings To;               // "To"
extern const TLanguageStrings NoRoute;          // "<no route>"
extern const TLanguageStrings TemporaryRoute;   // "Temporary navigation route"
extern const TLanguageStrings NoName;           // "<no name>"
extern const TLanguageStrings TimeToGo;         // "Time to go"
extern const TLanguageStrings PathWidth;        // "width" (of the allowed path beside the route)
extern const TLanguageStrings Stops;            // "Stops"
extern const TLanguageStrings BridgeLetter;     // "B": bridge stops in "Stops: 1B, 2L"
extern const TLanguageStrings LockLetter;       // "L": lock stops
extern const TLanguageStrings Fuel;             // "FUEL"
extern const TLanguageStrings Energy;           // "ENERGY"
// Both blocks call their distance over ground "DOG"; the hints tell which distance each is.
extern const TLanguageStrings RouteDOGHint;     // the route's, since it was started
extern const TLanguageStrings TotalDOGHint;     // the ship's total, which the button corrects
}  // namespace NavInfoText
