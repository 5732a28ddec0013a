#include "ui/Aspetto.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>

QFont Aspetto::sansSerif(qreal punti, bool grassetto)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

// A palette, not a style sheet: one style sheet anywhere brings up the style-sheet engine
// for the whole window, a cost at every start.
void Aspetto::colora(QLabel *l, const QColor &sfondo, const QColor &testo, bool bordo)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, testo);
    if (sfondo.alpha() != 0)
        p.setColor(QPalette::Window, sfondo);
    l->setAutoFillBackground(sfondo.alpha() != 0);
    l->setPalette(p);
    // A plain box is drawn in the text's colour.
    if (bordo)
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void Aspetto::trascrizione(QPlainTextEdit *box)
{
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(sansSerif(8.25, true));
    // Selection stays visible without focus, like the classic box.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xC0));
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    box->setPalette(p);
}

void Aspetto::rigaChat(QLineEdit *riga)
{
    riga->setFont(sansSerif(8.25, true));
    QPalette p = riga->palette();
    p.setColor(QPalette::Base, QColor(0xF8, 0xF2, 0xC0));
    riga->setPalette(p);
}

QLabel *Aspetto::etichetta(QWidget *genitore, const char *nome, const QString &testo, const QRect &dove)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(dove);
    return l;
}

void Aspetto::avviso(QWidget *genitore, const QString &nome, const QString &testo)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zelto 4"), testo, QMessageBox::Ok, genitore);
    box->setObjectName(nome);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    QTimer::singleShot(0, box, &QWidget::show);
}
