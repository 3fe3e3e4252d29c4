// The fixed texts of start-up, the main screen and the exit question.
// (Interim English wording; the captions in the program's script replace it.)
#pragma once

#include <array>

#include "font/program_text.h"

namespace paycalc::texts {

inline constexpr ShortText DamagedPictureLine1 = Caption<"The start-up picture is damaged">;
inline constexpr ShortText DamagedPictureLine2 = Caption<"Please copy LOGO.PIC again">;
inline constexpr ShortText DamagedPictureHint = Caption<"-End">;

inline constexpr ShortText ExitQuestion = Caption<"End the work now?">;
static_assert(Cells(ExitQuestion) <= 27);
inline constexpr ShortText ExitEnterHint = Caption<"-Back to the menu">;
inline constexpr ShortText ExitEscHint = Caption<"-End the program">;

// Indexed by edition.
inline constexpr std::array<ShortText, 3> VersionCaption = {
    Caption<"PayCalc [19/11/2001 X.]">, Caption<"PayCalc [19/11/2001]">,
    Caption<"PayCalc [19/11/2001]">};
inline constexpr ShortText ShortCaption = Caption<"PayCalc">;
inline constexpr ShortText Title = Caption<"Pay and tax">;
inline constexpr ShortText MenuCaptions =
    Caption<" New person                   Last result                      End">;

// StatusTexts[edition][item - 1]; the widths are fixed by the main screen.
inline constexpr std::array<std::array<ShortText, 3>, 3> StatusTexts = {{
    {Caption<"Status 1 A">, Caption<"Status 2">, Caption<"Status 3">},
    {Caption<"Status 1 B">, Caption<"Status 2">, Caption<"Status 3">},
    {Caption<"Status 1 C">, Caption<"Status 2">, Caption<"Status 3">},
}};

inline constexpr std::array<ShortText, 12> MonthNames = {
    Caption<"January">, Caption<"February">, Caption<"March">,     Caption<"April">,
    Caption<"May">,     Caption<"June">,     Caption<"July">,      Caption<"August">,
    Caption<"September">, Caption<"October">, Caption<"November">, Caption<"December">};
inline constexpr std::array<ShortText, 7> WeekdayNames = {
    Caption<"Sunday">,   Caption<"Monday">, Caption<"Tuesday">, Caption<"Wednesday">,
    Caption<"Thursday">, Caption<"Friday">, Caption<"Saturday">};

}  // namespace paycalc::texts
