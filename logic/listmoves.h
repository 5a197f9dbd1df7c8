#pragma once

#include "logic/listing.h"

namespace qeb {

class ListingDocument;

// Moves the selected line one place up; the selection moves with it. Without a selection or
// on the first line nothing happens.
void MoveItemUp(Lines &lines, int &selected);
void MoveItemUp(ListingDocument &document, int &selected);

// Moves the selected line one place down; nothing happens without a selection or on the
// last line.
void MoveItemDown(Lines &lines, int &selected);
void MoveItemDown(ListingDocument &document, int &selected);

} // namespace qeb
