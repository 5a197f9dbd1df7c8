#pragma once

// The logic's texts through Qt's translators: once installed, every text the logic returns is
// looked up in whatever catalogues the application has installed (none: English).

namespace qeb {

void useQtCatalogue();

} // namespace qeb
