#pragma once

#include <QString>
#include <optional>

namespace zelvio::reportengine {

// The barcode kinds a barcode object draws: what shelf labels and product reports need.
enum class Symbology { Ean8, Ean13, UpcA, UpcE, Codabar, Code39, Code128, Gs1_128 };

inline constexpr Symbology kAllSymbologies[] = {Symbology::Ean8,    Symbology::Ean13,  Symbology::UpcA,
                                                Symbology::UpcE,    Symbology::Codabar, Symbology::Code39,
                                                Symbology::Code128, Symbology::Gs1_128};

// The name written into templates: "EAN-8", "EAN-13", "UPC-A", "UPC-E", "Codabar", "Code39",
// "Code128", "GS1-128".
QString symbologyName(Symbology s);

// Reads a template's or a caller's name. Letter case, blanks, "-" and "_" do not matter, and the
// names label code knows from older templates are accepted too ("UPC-E0", "Code 128 A", "EAN-128 A",
// "UCC/EAN-128", "Code 39").
std::optional<Symbology> symbologyFromName(const QString &name);

} // namespace zelvio::reportengine
