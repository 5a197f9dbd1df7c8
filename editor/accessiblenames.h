#pragma once

namespace qeb {

class TForm1;

// Gives every control of the main window a name a screen reader speaks: an icon-only button
// what its hint says it does, each selector its role, the bit boxes their outputs.
void nameControlsForScreenReaders(TForm1 &form);

} // namespace qeb
