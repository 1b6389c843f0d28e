#include "messagebox.h"
#include "dialogplacement.h"
#include "windowing.h"

#include "common/sites.h"

#include <QCoreApplication>
#include <QTextDocument>

namespace nimbora {

MessageBoxSlot::~MessageBoxSlot()
{
    // A slot kept for the whole run ends after the application object;
    // its box went with it then.
    if (QCoreApplication::instance())
        delete m_box.data();
}

void MessageBoxSlot::show(const QString &text)
{
    if (!m_box) {
        m_box = new QMessageBox(m_icon, QString::fromUtf8(ApplicationTitle), QString(), QMessageBox::Ok);
        m_box->setTextFormat(Qt::PlainText);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
        m_box->setWindowModality(Qt::NonModal);
        // Same title as the main window: without a class of its own a second
        // start would take the box for the running widget.
        setWindowClass(m_box, QStringLiteral("TMessageForm"));
        keepAsProgramWindow(m_box);
        m_said.clear();
    }
    // Every message said while the box is open stays in it: a start that
    // has two things to say shows both. One said already is not repeated.
    if (!m_said.contains(text)) {
        m_said.append(text);
        m_box->setText(m_said.join(QStringLiteral("\n\n")));
    }
    bringBack(m_box);
}

QString plainTooltip(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Escaped and wrapped as rich text, so Qt's guess has nothing to guess.
    return Qt::convertFromPlainText(withLineFeeds(text), Qt::WhiteSpacePre);
}

QString withLineFeeds(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

} // namespace nimbora
