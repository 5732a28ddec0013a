// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Replays fuzz inputs without libFuzzer, so the test suite can run the kept findings and the
// seeds with any compiler: every file named, or found in a folder named, is one input; a name
// that does not exist is passed over.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *byte, size_t n);

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int eseguiti = 0;
    qint64 piuLento = -1;
    QString nomePiuLento;
    for (int i = 1; i < argc; ++i) {
        QStringList file;
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (!info.exists())
            continue; // a target with no kept findings yet
        if (info.isDir()) {
            for (const QFileInfo &f : QDir(info.filePath()).entryInfoList(QDir::Files, QDir::Name))
                file << f.filePath();
        } else {
            file << info.filePath();
        }
        for (const QString &percorso : file) {
            QFile f(percorso);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(percorso));
                return 1;
            }
            const QByteArray dati = f.readAll();
            QElapsedTimer t;
            t.start();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(dati.constData()),
                                   static_cast<size_t>(dati.size()));
            if (t.nsecsElapsed() > piuLento) {
                piuLento = t.nsecsElapsed();
                nomePiuLento = percorso;
            }
            ++eseguiti;
        }
    }
    std::printf("%d inputs replayed; the slowest took %.1f ms: %s\n", eseguiti, double(piuLento) / 1e6,
                qPrintable(nomePiuLento));
    // A folder that lost its files must not pass for a clean run.
    return eseguiti > 0 ? 0 : 1;
}
