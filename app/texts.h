// The program's fixed texts: the banner, the closing notice and the words of every verdict,
// exactly as they are printed.
#pragma once

#include <array>
#include <string_view>

#include "schedule/forms.h"

namespace quelb::texts {

// QUELB_VERSION comes from the build, where the version is stated once.
inline constexpr std::string_view kBanner = "Quelb version " QUELB_VERSION;
inline constexpr std::string_view kThisIs = "This is ";

// The closing notice, in its four colour groups.
using NoticeGroup = std::array<std::string_view, 3>;
inline constexpr NoticeGroup kNoticeMaker = {
    "QUELB is a product of Bramblecote Software. All rights reserved.",
    "If you find QUELB useful, please support Bramblecote Software.",
    "Questions and comments are welcome by mail at the address below:",
};
inline constexpr NoticeGroup kNoticePostal = {
    "     Bramblecote Software",
    "     12 Example Lane",
    "     99999 Sampleton",
};
inline constexpr NoticeGroup kNoticeElectronic = {
    "Internet address: quelb@example.org",
    "Fido address: 1:234/567",
    "Virtualnet address: 1-555-0142",
};
inline constexpr NoticeGroup kNoticeBoard = {
    "Call the Bramblecote bulletin-board system:",
    "   Line 1: 555-0143 at 14400 baud",
    "   Line 2: 555-0144 at 28800 baud",
};

// The verdicts' words.
inline constexpr std::string_view kExecutingEvent = "EXECUTING EVENT ";
inline constexpr std::string_view kTodayIsNot = "Today is not ";
inline constexpr std::string_view kEvent = ". Event ";
inline constexpr std::string_view kWillNotBeRan = " will not be ran.";
// Shown for the day of a mask whose letter for today is not Y.
inline constexpr std::string_view kInSpecifiedRange = "in specified range";
inline constexpr std::string_view kIsInvalid = " is invalid. For Monthly jobs you must enter";
inline constexpr std::string_view kMonthlyUsage = "QUELB =dd executable command file";
inline constexpr std::string_view kExecutingMonthlyEvent = "Executing Monthly Event ";
inline constexpr std::string_view kThisIsNotDay = "This is not day ";
inline constexpr std::string_view kOfTheMonth = " of the month.";

// The day a refusal names: a day code's day word, the words of a mask whose letter for today is
// not Y, or the day word as read.
std::string_view RefusedDay(const Schedule& schedule);

}  // namespace quelb::texts
