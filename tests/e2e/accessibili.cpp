// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
//
// What a screen reader hears from a running program: its windows and their controls as the
// program offers them over AT-SPI, one line each.
//
//   zelto4_accessibili BUS PID
//
// BUS: the session bus the program was given, where AT-SPI's bus launcher tells the way to the
// accessibility bus; PID: the program's process. Each line is "DEPTH<TAB>ROLE<TAB>NAME<TAB>TEXT" (TEXT: what a text control
// holds, else empty; tabs and line breaks inside are written \t and \n). Exit status 1 when the
// process has nothing on the bus.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTextStream>

#include <cstdio>

namespace {
// Interface name used both for the tree calls and as the interface whose Name property is read
// through Properties.Get.
const QString Accessibile = QStringLiteral("org.a11y.atspi.Accessible");
// scrivi still writes a node at this depth but never asks for its children, so at most 33 levels,
// 0 through 32, are printed.
constexpr int ProfonditaMassima = 32; // a cycle in a broken tree must not run forever
// AT-SPI's state bits.
constexpr int Visibile = 30;
// Bit numbers into GetState's array of 32-bit words: 30 and 25 both sit in word 0, and a node
// prints 1 only when both bits are set.
constexpr int Mostrato = 25;

// One accessible object: the unique bus name that owns it and its object path, both needed to
// address every call.
struct Nodo {
    QString servizio;
    QString percorso;
};

// Backslash is escaped first so the backslashes added for tab and line break are not doubled
// again: a tab becomes backslash-t, while a backslash followed by t in the input becomes two
// backslashes and t, keeping the two apart.
QString piano(QString s)
{
    return s.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// Walks one application's accessible tree depth first with blocking calls, writing each node
// before its children.
class Lettore {
public:
    explicit Lettore(const QDBusConnection &bus)
        : m_bus(bus)
    {
    }

    QDBusMessage chiama(const Nodo &n, const QString &interfaccia, const QString &metodo,
                        const QVariantList &argomenti = {}) const
    {
        auto m = QDBusMessage::createMethodCall(n.servizio, n.percorso, interfaccia, metodo);
        m.setArguments(argomenti);
        // Blocks for up to 10000 ms; a timeout or an unknown object comes back as an error
        // message, which primo turns into an invalid QVariant.
        return m_bus.call(m, QDBus::Block, 10000);
    }

    QVariant primo(const QDBusMessage &r) const
    {
        // Any error or empty reply yields an invalid QVariant, so toString gives an empty string
        // and toStringList an empty list instead of failing.
        return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() ? r.arguments().first() : QVariant();
    }

    QList<Nodo> figli(const Nodo &n) const
    {
        QList<Nodo> elenco;
        // GetChildren answers an array of (bus name, object path) structures; anything else, an
        // error included, gives no children.
        const QVariant v = primo(chiama(n, Accessibile, QStringLiteral("GetChildren")));
        if (!v.canConvert<QDBusArgument>())
            return elenco;
        const auto arg = v.value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            Nodo f;
            QDBusObjectPath p;
            arg.beginStructure();
            arg >> f.servizio >> p;
            arg.endStructure();
            f.percorso = p.path();
            elenco.append(f);
        }
        arg.endArray();
        return elenco;
    }

    void scrivi(const Nodo &n, int profondita, QTextStream &out) const
    {
        const QString ruolo = primo(chiama(n, Accessibile, QStringLiteral("GetRoleName"))).toString();
        // Properties.Get wraps the name in a variant, hence value<QDBusVariant>() when writing; on
        // error the name comes out empty.
        const QVariant nome = primo(chiama(n, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                           {Accessibile, QStringLiteral("Name")}));
        const QStringList interfacce = primo(chiama(n, Accessibile, QStringLiteral("GetInterfaces"))).toStringList();
        const QVariant v = primo(chiama(n, Accessibile, QStringLiteral("GetState")));
        QList<uint> stato;
        if (v.canConvert<QDBusArgument>())
            v.value<QDBusArgument>() >> stato;
        // Bit b lives in word b/32 at position b%32; a missing word, as when GetState failed and
        // stato is empty, reads as unset, so the node prints 0.
        const auto ha = [&stato](int bit) { return stato.size() > bit / 32 && (stato[bit / 32] >> (bit % 32)) & 1u; };
        QString testo;
        // GetText(0, -1) asks for the whole content, and only of nodes that list the Text
        // interface; for every other node TEXT stays empty.
        if (interfacce.contains(QStringLiteral("org.a11y.atspi.Text")))
            testo =
                primo(chiama(n, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})).toString();
        // Columns as written: depth, role, 1 or 0 for shown, name, text; only the strings go
        // through piano.
        out << profondita << '\t' << piano(ruolo) << '\t' << (ha(Visibile) && ha(Mostrato) ? 1 : 0) << '\t'
            << piano(nome.value<QDBusVariant>().variant().toString()) << '\t' << piano(testo) << '\n';
        if (profondita < ProfonditaMassima)
            for (const Nodo &f : figli(n))
                scrivi(f, profondita + 1, out);
    }

private:
    QDBusConnection m_bus;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    bool numero = false;
    // numero stays false unless there are exactly two arguments and the second parses as unsigned,
    // so a wrong count or a PID such as 12x exits with status 2.
    const uint pid = a.size() == 3 ? a[2].toUInt(&numero) : 0;
    if (!numero) {
        std::fputs("usage: zelto4_accessibili BUS PID\n", stderr);
        return 2;
    }
    const auto sessione = QDBusConnection::connectToBus(a[1], QStringLiteral("sessione"));
    const QDBusMessage indirizzo =
        sessione.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                     QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                      QDBus::Block, 10000);
    // The bus launcher on the given session bus answers with the accessibility bus address; an
    // error or an empty reply means there is no bus to read.
    if (indirizzo.type() != QDBusMessage::ReplyMessage || indirizzo.arguments().isEmpty()) {
        std::fprintf(stderr, "no accessibility bus on %s: %s\n", qPrintable(a[1]),
                     qPrintable(indirizzo.errorMessage()));
        return 1;
    }
    const auto bus = QDBusConnection::connectToBus(indirizzo.arguments().first().toString(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot reach the accessibility bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QTextStream out(stdout);
    // Only unique names, those starting with ':', are checked, so an application that also owns
    // well-known names is matched once; the first whose owner has the PID is walked from its root
    // object and the program ends there.
    for (const QString &nome : bus.interface()->registeredServiceNames().value()) {
        if (!nome.startsWith(QLatin1Char(':')) || bus.interface()->servicePid(nome).value() != pid)
            continue;
        Lettore(bus).scrivi({nome, QStringLiteral("/org/a11y/atspi/accessible/root")}, 0, out);
        return 0;
    }
    std::fprintf(stderr, "process %u has nothing on the bus\n", pid);
    return 1;
}
