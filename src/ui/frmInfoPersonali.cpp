// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmInfoPersonali.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

namespace {
// The allowed length of each field comes from the settings entry for its key, so the line boxes
// and the description limit share one source.
int lunghezza(Impostazioni::Chiave chiave) { return Impostazioni::voce(chiave).lunghezza; }

// The free text is kept with CR LF line ends, as it travels and is stored; each line
// end counts two characters against the limit.
QString conCrLf(const QString &testo)
{
    QString t = testo;
    return t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Counts what conCrLf would produce without building it: each '\n' adds one more. For example
// "ab\ncd" has 5 characters and one newline, so it counts 6, the length of "ab\r\ncd".
int lunghezzaCrLf(const QString &testo) { return int(testo.size() + testo.count(QLatin1Char('\n'))); }

QLineEdit *casella(QWidget *padre, const char *nome, Impostazioni::Chiave chiave, const QRect &r)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nome));
    // maxLength stops typing and pasting past the limit in the line boxes; the description box has
    // no such setting and is cut by limitaDescrizione instead.
    t->setMaxLength(lunghezza(chiave));
    t->setGeometry(r);
    return t;
}
} // namespace

frmInfoPersonali::frmInfoPersonali(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent)
    : DialogoFisso(parent, "frmInfoPersonali", TestoRisorsa(Testi::DatiPersonali, stato.Linguaggio), 4800, 3900)
    , m_stato(stato)
    , m_impostazioni(impostazioni)
{
    const int lingua = stato.Linguaggio;

    auto *lblTopic =
        Aspetto::etichetta(this, "lblTopic", TestoRisorsa(Testi::ITuoiDati, lingua), twRect(120, 120, 4560, 375));
    lblTopic->setFont(Aspetto::sansSerif(12, true));

    auto *lblNome =
        Aspetto::etichetta(this, "lblNome", TestoRisorsa(Testi::NomeReale, lingua), twRect(120, 630, 1380, 255));
    m_txtNome = casella(this, "txtNome", Impostazioni::Chiave::Nome, twRect(1560, 600, 3120, 300));
    auto *lblNickname =
        Aspetto::etichetta(this, "lblNickname", QStringLiteral("Nickname:"), twRect(120, 990, 1380, 255));
    m_txtNomignolo = casella(this, "txtNomignolo", Impostazioni::Chiave::Nomignolo, twRect(1560, 960, 1500, 300));
    auto *label3 =
        Aspetto::etichetta(this, "Label3", TestoRisorsa(Testi::Necessario, lingua), twRect(3120, 990, 1560, 255));
    Aspetto::testoColorato(label3, QColor(0x00, 0xC0, 0x00));
    auto *lblEta = Aspetto::etichetta(this, "lblEta", TestoRisorsa(Testi::Eta, lingua), twRect(120, 1350, 1380, 255));
    m_txtEta = casella(this, "txtEta", Impostazioni::Chiave::Eta, twRect(1560, 1320, 600, 300));
    auto *lblEmail = Aspetto::etichetta(this, "lblEmail", TestoRisorsa(Testi::PostaElettronica, lingua),
                                        twRect(120, 1710, 1380, 255));
    m_txtEmail = casella(this, "txtEmail", Impostazioni::Chiave::Email, twRect(1560, 1680, 3120, 300));
    auto *lblDescrizione =
        Aspetto::etichetta(this, "lblDescrizione", TestoRisorsa(Testi::Altro, lingua), twRect(120, 2070, 1380, 255));
    // The column of field names keeps one face.
    Aspetto::adatta({lblNome, lblNickname, lblEta, lblEmail, lblDescrizione});
    m_txtDescrizione = new QPlainTextEdit(this);
    m_txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    m_txtDescrizione->setGeometry(twRect(1560, 2040, 3120, 1050));
    m_txtDescrizione->setTabChangesFocus(true);
    // Connected before the stored text is loaded below, so a stored description over the limit is
    // already cut when the window opens.
    connect(m_txtDescrizione, &QPlainTextEdit::textChanged, this, &frmInfoPersonali::limitaDescrizione);
    // Each field is named, for screen readers, by the label beside it.
    lblNome->setBuddy(m_txtNome);
    lblNickname->setBuddy(m_txtNomignolo);
    lblEta->setBuddy(m_txtEta);
    lblEmail->setBuddy(m_txtEmail);
    lblDescrizione->setBuddy(m_txtDescrizione);

    m_cmdOk = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setGeometry(twRect(1020, 3300, 1300, 420));
    m_cmdOk->setDefault(true);
    m_cmdAnnulla = new QPushButton(TestoRisorsa(Testi::Annulla, lingua), this);
    m_cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    m_cmdAnnulla->setGeometry(twRect(2480, 3300, 1300, 420));
    connect(m_cmdOk, &QPushButton::clicked, this, &frmInfoPersonali::ok);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &frmInfoPersonali::annulla);
    // Hidden in the first run, when Esc does nothing.
    setPulsanteEsc(m_cmdAnnulla);

    m_txtNome->setText(stato.Nome);
    m_txtNomignolo->setText(stato.Nomignolo);
    m_txtEta->setText(stato.Eta);
    m_txtEmail->setText(stato.Email);
    m_txtDescrizione->setPlainText(stato.Descrizione);
}

bool frmInfoPersonali::NomignoloValido(const QString &nomignolo)
{
    return !nomignolo.isEmpty() && nomignolo != QLatin1String(" ") && nomignolo != QLatin1String("  ");
}

QMessageBox *frmInfoPersonali::avviso() const { return m_avviso; }

void frmInfoPersonali::primaEsecuzione()
{
    m_cmdAnnulla->hide();
    // With Cancel gone the OK button moves to x 1750; being 1300 wide, its centre falls at 2400,
    // half the window width of 4800.
    m_cmdOk->move(tw(1750), m_cmdOk->y());
    m_cmdOk->setText(QStringLiteral("Fine"));
    // The main window it belongs to is not placed yet: like the language chooser before it,
    // it stands in the middle of the screen.
    if (const QScreen *schermo = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(schermo->availableGeometry().center());
        move(r.topLeft());
    }
}

void frmInfoPersonali::ok()
{
    if (!NomignoloValido(m_txtNomignolo->text())) {
        avvisaNomignolo();
        return;
    }
    // The card is stored only after the nickname passes; the free text is converted to CR LF
    // first, matching how its length was counted while typing.
    m_impostazioni.setScheda({m_txtNome->text(), m_txtNomignolo->text(), m_txtEta->text(), m_txtEmail->text(),
                              conCrLf(m_txtDescrizione->toPlainText())});
    accept();
}

void frmInfoPersonali::annulla()
{
    // The box is tested, not the stored nickname: a blank box keeps the window open.
    if (!NomignoloValido(m_txtNomignolo->text())) {
        avvisaNomignolo();
        return;
    }
    reject();
}

void frmInfoPersonali::avvisaNomignolo()
{
    // One warning at a time: a second press while it is open does nothing. WA_DeleteOnClose
    // deletes the box when it closes and the QPointer then turns null, so the next failure builds
    // a fresh one.
    if (m_avviso)
        return;
    m_avviso = new QMessageBox(this);
    m_avviso->setAttribute(Qt::WA_DeleteOnClose);
    m_avviso->setIcon(QMessageBox::Warning);
    m_avviso->setWindowTitle(QStringLiteral("Nickname"));
    m_avviso->setTextFormat(Qt::PlainText);
    m_avviso->setText(TestoRisorsa(Testi::NomignoloVuoto, m_stato.Linguaggio) + QLatin1Char('\r'));
    m_avviso->setStandardButtons(QMessageBox::Ok);
    // Once the warning is dismissed the box is emptied for a new try.
    connect(m_avviso, &QMessageBox::finished, this, [this] {
        m_txtNomignolo->clear();
        m_txtNomignolo->setFocus();
    });
    // open() shows the box window-modal and returns at once; the clearing of the nickname happens
    // later in the finished handler.
    m_avviso->open();
}

void frmInfoPersonali::limitaDescrizione()
{
    const QString testo = m_txtDescrizione->toPlainText();
    // Example with a limit of 10: "abcdefgh\nij" counts 11 + 1 = 12, so eccesso is 2; with the
    // cursor at the end, 'j' and 'i' are dropped and "abcdefgh\n" counts exactly 10.
    int eccesso = lunghezzaCrLf(testo) - lunghezza(Impostazioni::Chiave::Descrizione);
    if (eccesso <= 0)
        return;
    // Drop what was just typed or pasted: the characters before the cursor first.
    const int cursore = m_txtDescrizione->textCursor().position();
    QString prima = testo.left(cursore);
    QString dopo = testo.mid(cursore);
    // Once prima is empty the rest comes off the end of dopo, that is from the very end of the
    // whole text, not from just after the cursor.
    for (QString *parte : {&prima, &dopo}) {
        while (eccesso > 0 && !parte->isEmpty()) {
            // A surrogate pair is removed whole so no half character remains; dropping a newline
            // frees two counted characters. eccesso can end below zero, leaving the text one under
            // the limit.
            const int n =
                parte->size() >= 2 && parte->back().isLowSurrogate() && parte->at(parte->size() - 2).isHighSurrogate()
                ? 2
                : 1;
            eccesso -= parte->back() == QLatin1Char('\n') ? 2 : n;
            parte->chop(n);
        }
    }
    // Blocks textChanged while the trimmed text is put back, so this slot does not run again on
    // its own change; the cursor then goes to the end of what was kept before it.
    const QSignalBlocker blocco(m_txtDescrizione);
    m_txtDescrizione->setPlainText(prima + dopo);
    QTextCursor c = m_txtDescrizione->textCursor();
    c.setPosition(int(prima.size()));
    m_txtDescrizione->setTextCursor(c);
}

void frmInfoPersonali::done(int risultato)
{
    // QDialog::done runs first, so the window is already hidden when chiuso is sent; the flag
    // keeps the signal to one even if done is reached again.
    QDialog::done(risultato);
    if (!m_chiuso) {
        m_chiuso = true;
        emit chiuso();
    }
}
