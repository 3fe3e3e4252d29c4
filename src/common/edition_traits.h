// The one table of what differs between editions: a row per edition, in the order
// of AllEditions. Adding an edition is one row here and one entry in AllEditions;
// the checks below refuse a table that does not match.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/edition.h"

namespace paycalc {

struct EditionTraits {
  Edition edition;
  char letter;
  // The fund contribution: the sheet's line 2, the printout's fund note and the
  // batch's fund column, and how many characters of the fund total are shown.
  bool fundLines;
  std::size_t fundTextCapacity;
  std::string_view fundLineCaption;  // line 2's caption, before the fund total (UTF-8)
  std::string_view fundNoteLead;     // the printout's note, before the fund total (UTF-8)
  int fundNoteX;                     // where the note starts on the printout
  // How long the person form's timed messages stay, in ms.
  int messageWaitMs;
  // The header's stamp after the short caption, and the status line of menu item
  // 1 with the cells each menu item's status line takes (it is centred by these).
  std::string_view versionStamp;
  std::string_view newPersonStatus;
  std::array<int, 3> statusCells;
};

inline constexpr std::array<EditionTraits, EditionCount> EditionTable{{
    {
        .edition = Edition::A,
        .letter = 'A',
        .fundLines = true,
        .fundTextCapacity = 5,
        .fundLineCaption = "หักเงินสะสมฯ 3% (=",
        .fundNoteLead = "* เงินสะสมกองทุนรวม ",
        .fundNoteX = 405,
        .messageWaitMs = 20000,
        .versionStamp = " [19/11/2001 ฉ.ก.]",
        .newPersonStatus = "คำนวณเงินเดือนและภาษีเงินได้ของบุคคลใหม่ ตามบัญชีอัตราเงินเดือน",
        .statusCells = {51, 40, 38},
    },
    {
        .edition = Edition::B,
        .letter = 'B',
        .fundLines = true,
        .fundTextCapacity = 8,
        .fundLineCaption = "หักเงินกองทุน 3% (=",
        .fundNoteLead = "* เงินสะสม กบข.รวม ",
        .fundNoteX = 396,
        .messageWaitMs = 20000,
        .versionStamp = " [19/11/2001]",
        .newPersonStatus = "คำนวณเงินเดือนและภาษีเงินได้ประจำปีของบุคคลใหม่ (หักเงินสะสมกองทุน 3%)",
        .statusCells = {59, 40, 38},
    },
    {
        .edition = Edition::C,
        .letter = 'C',
        .fundLines = false,
        .fundTextCapacity = 0,
        .fundLineCaption = "",
        .fundNoteLead = "",
        .fundNoteX = 0,
        .messageWaitMs = 20020,
        .versionStamp = " [19/11/2001]",
        .newPersonStatus = "คำนวณเงินเดือนและภาษีเงินได้ของบุคคลใหม่ (ดอกเบี้ยเงินกู้ไม่เกิน 50,000 บ.)",
        .statusCells = {61, 40, 38},
    },
}};

constexpr const EditionTraits& TraitsOf(Edition edition) { return EditionTable[EditionIndex(edition)]; }

namespace detail {
constexpr bool EditionTableHolds() {
  for (std::size_t e = 0; e < EditionCount; ++e) {
    const EditionTraits& row = EditionTable[e];
    // Rows in the order of the editions, each filled in (a missing row would be
    // left zero and fail here).
    if (row.edition != AllEditions[e] || EditionIndex(row.edition) != e || row.letter == 0) return false;
    if (row.messageWaitMs <= 0 || row.versionStamp.empty() || row.newPersonStatus.empty()) return false;
    // An edition with fund lines has all of them; one without has none.
    const bool fund =
        row.fundTextCapacity > 0 && !row.fundLineCaption.empty() && !row.fundNoteLead.empty() && row.fundNoteX > 0;
    const bool noFund =
        row.fundTextCapacity == 0 && row.fundLineCaption.empty() && row.fundNoteLead.empty() && row.fundNoteX == 0;
    if (row.fundLines ? !fund : !noFund) return false;
  }
  return true;
}
}  // namespace detail
static_assert(EditionTable.size() == AllEditions.size());
static_assert(detail::EditionTableHolds(), "every edition has one complete row, in the order of AllEditions");

}  // namespace paycalc
