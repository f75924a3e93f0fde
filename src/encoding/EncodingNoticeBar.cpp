/*
 * Builds a notice bar with three parts: a word-wrapped plain-text label that takes the spare
 * width, a button that opens its menu as soon as it is pressed, and a close button. showNotice
 * decides whether the bar is visible from the sentence it is given. Closing hides the bar and
 * emits dismissed, so the owner can drop its notice.
 */
#include "encoding/EncodingNoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

EncodingNoticeBar::EncodingNoticeBar(QWidget* parent)
    : QFrame(parent), label_(new QLabel(this)), reopen_(new QToolButton(this)), close_(new QToolButton(this))
{
    setObjectName(QStringLiteral("EncodingNotice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The window and text roles take the current palette's tooltip colors, so the bar follows the
    // theme in use.
    QPalette quiet = palette();
    quiet.setColor(QPalette::Window, quiet.color(QPalette::ToolTipBase));
    quiet.setColor(QPalette::WindowText, quiet.color(QPalette::ToolTipText));
    setPalette(quiet);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    reopen_->setText(QStringLiteral("Reopen with encoding"));
    reopen_->setPopupMode(QToolButton::InstantPopup);
    close_->setText(QStringLiteral("\u00D7"));
    close_->setAutoRaise(true);
    close_->setToolTip(QStringLiteral("Hide this notice"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(label_, 1);
    layout->addWidget(reopen_);
    layout->addWidget(close_);
    connect(close_, &QToolButton::clicked, this, [this] {
        hide();
        emit dismissed();
    });
    hide();
}

void EncodingNoticeBar::setReopenMenu(QMenu* menu)
{
    reopen_->setMenu(menu);
}

void EncodingNoticeBar::showNotice(const QString& text)
{
    label_->setText(text);
    setVisible(!text.isEmpty());
}

QString EncodingNoticeBar::text() const
{
    // A hidden bar reports no text, even though its label may still hold the last sentence.
    return isHidden() ? QString() : label_->text();
}
