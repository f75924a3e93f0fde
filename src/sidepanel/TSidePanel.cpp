/*
 * Builds the side panel: a bar of two checkable tool buttons above a stacked widget whose pages
 * are the file tree and a clipboard page. Each button's toggled signal brings its page forward,
 * and the tree's openFile is passed on as the panel's own signal. The clipboard watcher's picture
 * and text reports switch the clipboard page between a scrolling image label and a read-only text
 * view, hiding one while the other shows. start() fills the tree and shows the current clipboard
 * content.
 */
#include "sidepanel/TSidePanel.h"

#include "sidepanel/TFileTree.h"
#include "sidepanel/TShowClipboard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Made checkable so the exclusive button group in the constructor can keep exactly one page button
// pressed.
QToolButton* pageButton(const QString& icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolTip(tip);
    button->setText(tip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

TSidePanel::TSidePanel(QWidget* parent)
    : QWidget(parent), tree_(new TFileTree(this)), clipboard_(new TShowClipboard(this))
{
    setObjectName(QStringLiteral("SidePanelContent"));
    explorerButton_ = pageButton(QStringLiteral("system-file-manager"), QStringLiteral("File Explorer"), this);
    clipboardButton_ = pageButton(QStringLiteral("edit-paste"), QStringLiteral("Clipboard"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(explorerButton_);
    group->addButton(clipboardButton_);
    group->setExclusive(true);
    // The explorer button is checked before the toggled handlers are connected, and the tree is
    // the stacked widget's first page, so the pressed button and the shown page agree from the
    // start without a handler running.
    explorerButton_->setChecked(true);

    clipboardPage_ = new QWidget(this);
    imageArea_ = new QScrollArea(clipboardPage_);
    image_ = new QLabel(imageArea_);
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imageArea_->setWidget(image_);
    // Not resizable: the label keeps the picture's own size, and the area scrolls over the picture
    // instead of scaling it.
    imageArea_->setWidgetResizable(false);
    imageArea_->setFrameShape(QFrame::NoFrame);
    text_ = new QPlainTextEdit(clipboardPage_);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setFrameShape(QFrame::NoFrame);
    auto* clipLayout = new QVBoxLayout(clipboardPage_);
    clipLayout->setContentsMargins(0, 0, 0, 0);
    clipLayout->addWidget(imageArea_);
    clipLayout->addWidget(text_);
    // The page starts on the empty text view; showImage and showText swap which of the two is
    // visible.
    imageArea_->hide();

    pages_ = new QStackedWidget(this);
    pages_->addWidget(tree_);
    pages_->addWidget(clipboardPage_);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    bar->addWidget(explorerButton_);
    bar->addWidget(clipboardButton_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(pages_, 1);

    connect(explorerButton_, &QToolButton::toggled, this, [this](bool on) { if (on) pages_->setCurrentWidget(tree_); });
    connect(clipboardButton_, &QToolButton::toggled, this,
            [this](bool on) { if (on) pages_->setCurrentWidget(clipboardPage_); });
    connect(tree_, &TFileTree::openFile, this, &TSidePanel::openFile);
    connect(clipboard_, &TShowClipboard::OnImage, this, &TSidePanel::showImage);
    connect(clipboard_, &TShowClipboard::OnText, this, &TSidePanel::showText);
}

void TSidePanel::start()
{
    tree_->Refresh();
    clipboard_->StartClip();
}

QWidget* TSidePanel::currentPage() const
{
    return pages_->currentWidget();
}

void TSidePanel::showImage(const QImage& image)
{
    image_->setPixmap(QPixmap::fromImage(image));
    // Resizes the label to the new pixmap so the scroll area's range follows the picture.
    image_->adjustSize();
    text_->hide();
    imageArea_->show();
}

void TSidePanel::showText(const QString& text)
{
    // Example: 100005 characters show the first 100000, followed by "[... 5 more characters]".
    if (text.size() > ShownTextLimit)
        text_->setPlainText(text.left(ShownTextLimit)
                            + QStringLiteral("\n[... %1 more characters]").arg(text.size() - ShownTextLimit));
    else
        text_->setPlainText(text);
    imageArea_->hide();
    text_->show();
}
