#include "game/Tavola.h"

void Tavola::posa(int cella, bool propria)
{
    if (!cellaValida(cella))
        return;
    m_occupata.set(static_cast<size_t>(cella));
    m_propria.set(static_cast<size_t>(cella), propria);
}

void Tavola::svuota()
{
    m_occupata.reset();
    m_propria.reset();
}

qint16 Tavola::CellaLibera(int colonna) const
{
    if (colonna < 0 || colonna >= Colonne)
        return NessunaCella;
    for (int riga = Righe - 1; riga >= 0; --riga) {
        const int cella = riga * Colonne + colonna;
        if (!occupata(cella))
            return static_cast<qint16>(cella);
    }
    return NessunaCella;
}

bool Tavola::CercaQuattro(qint16 mosse, std::array<qint16, 4> &vincenti) const
{
    if (mosse < 7)
        return false;

    const auto tutte = [this](int c0, int c1, int c2, int c3) {
        return propria(c0) && propria(c1) && propria(c2) && propria(c3);
    };
    bool trovata = false;
    const auto segna = [&](int c0, int c1, int c2, int c3) {
        trovata = true;
        vincenti = {static_cast<qint16>(c0), static_cast<qint16>(c1), static_cast<qint16>(c2),
                    static_cast<qint16>(c3)};
    };

    // 4 x 4 windows, column offset outside, row offset inside; a later hit overwrites an
    // earlier one and the scan stops only after a whole column offset.
    for (int i = 0; i <= Colonne - 4; ++i) {
        for (int j = 0; j <= Righe - 4; ++j) {
            const int a = i + j * Colonne;
            if (propria(a)) {
                if (tutte(a, a + 1, a + 2, a + 3))
                    segna(a, a + 1, a + 2, a + 3);
                if (tutte(a, a + 9, a + 18, a + 27))
                    segna(a, a + 9, a + 18, a + 27);
                if (tutte(a, a + 10, a + 20, a + 30))
                    segna(a, a + 10, a + 20, a + 30);
            }
            if (propria(a + 27)) {
                if (tutte(a + 27, a + 28, a + 29, a + 30))
                    segna(a + 27, a + 28, a + 29, a + 30);
                if (tutte(a + 3, a + 11, a + 19, a + 27))
                    segna(a + 3, a + 11, a + 19, a + 27);
            }
            if (tutte(a + 3, a + 12, a + 21, a + 30))
                segna(a + 3, a + 12, a + 21, a + 30);
        }
        if (trovata)
            return true;
    }
    return false;
}

std::bitset<Tavola::Colonne> Tavola::colonneLibere() const
{
    std::bitset<Colonne> libere;
    for (int k = 0; k < Colonne; ++k)
        libere.set(static_cast<size_t>(k), !occupata(k));
    return libere;
}
