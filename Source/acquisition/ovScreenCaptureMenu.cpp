/*
 * Builds a strip of four icon buttons that stays hidden until its owner shows it. Only the close
 * button is connected here, to a slot that signals the owner and then closes the strip; the other
 * buttons are public members for the owner to connect.
 */
#include "acquisition/ovScreenCaptureMenu.h"

#include <QHBoxLayout>
#include <QToolButton>

ovScreenCaptureMenu::ovScreenCaptureMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ovScreenCaptureMenu"));
    setWindowTitle(QStringLiteral("ovScreenCaptureMenu"));
    resize(125, 28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The calls to this lambda set the order of the buttons from left to right.
    auto make = [this, layout](const char* name, const char* icon, const QString& shortcut) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setText(QStringLiteral("..."));
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setPopupMode(QToolButton::InstantPopup);
        // Must come after setText, which replaces a button's shortcut with the mnemonic of its
        // text.
        if (!shortcut.isEmpty())
            button->setShortcut(QKeySequence(shortcut));
        layout->addWidget(button);
        return button;
    };
    // The translated text is parsed as a key sequence, so a translation has to remain a valid key
    // name.
    tb_save = make("tb_save", ":/ORVI/Icons/capture_save.png", tr("Return"));
    tb_sendToORVI = make("tb_sendToORVI", ":/ORVI/Icons/orvi_32x32.png", QString());
    // Escape belongs to the overlay's own shortcut, which ends the capture in every state: a second
    // shortcut on the same key here would make the key ambiguous once the menu shows, and neither
    // would fire.
    tb_close = make("tb_close", ":/ORVI/Icons/capture_close.png", QString());
    tb_finish = make("tb_finish", ":/ORVI/Icons/capture_finish.png", tr("Ctrl+S"));
    tb_save->setToolTip(tr("Save"));
    tb_sendToORVI->setToolTip(tr("Send to ORVI"));
    tb_close->setToolTip(tr("Close"));
    tb_finish->setToolTip(tr("Copy to clipboard"));
    connect(tb_close, &QToolButton::clicked, this, &ovScreenCaptureMenu::slotExit);
    // Neither flag makes this a window, so with a parent it stays a child drawn inside it.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // A child widget does not fill its own background by default, and the parent's picture would
    // show through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // An explicit hide keeps the menu from appearing together with its parent.
    hide();
}

ovScreenCaptureMenu::~ovScreenCaptureMenu()
{
    setMouseTracking(false);
}

// Directly connected receivers run before the menu closes.
void ovScreenCaptureMenu::slotExit()
{
    emit sigCloseCaptureWidget();
    close();
}

void ovScreenCaptureMenu::enterEvent(QEvent* event)
{
    // Without a cursor of its own the menu would show the one its parent has set.
    setCursor(Qt::ArrowCursor);
    QWidget::enterEvent(event);
}
