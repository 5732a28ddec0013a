// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

// The ids of the pictures and sounds the program carries, as the resources are numbered.
namespace Risorse {
enum Immagine : int {
    ImmagineTitolo = 101,
    ImmagineTavola = 102,
    ImmaginePulsante = 103,
    ImmaginePulsantePremuto = 104
};
enum Gif : int { GifRosso = 102, GifOro = 103 };
enum Suono : int { SuonoPezzo = 101, SuonoVittoria = 102, SuonoSquillo = 103 };
} // namespace Risorse
