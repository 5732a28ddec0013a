#pragma once

#include <QString>

// The numbered string table: the Italian text at id N, its English text at N + 1
// (id 29 is a lone filler). Ids run from 1 to 119.
namespace Testi {
constexpr int PrimoId = 1;
constexpr int UltimoId = 119;

// The raw entry, or an empty text for an id outside the table.
QString voce(int id);
} // namespace Testi

// Entry N + linguaggio, where N is the Italian id and linguaggio is 0 (Italian) or 1 (English).
QString TestoRisorsa(int idItaliano, int linguaggio);
