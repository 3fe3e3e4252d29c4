// The person's name, asked in a window of its own before a new calculation. It can
// be confirmed, retyped any number of times, or the calculation cancelled with 0.
#pragma once

#include "common/short_text.h"

namespace paycalc {

// Asks for the name and stores it in PersonName (its first 35 codes): "0" when the
// user cancels, empty when nothing was typed.
void EnterPersonName();

// Draws the name window and reads a new name into `name`.
void AskPersonName(ShortText& name);
// Offers to retype the name: Space retypes it, Enter keeps it.
void OfferNameEdit(ShortText& name);
// Reads a replacement over the name shown; an empty answer keeps the old name.
void RetypePersonName(ShortText& name);

}  // namespace paycalc
