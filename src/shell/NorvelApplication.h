// The application object: its identity and the default handler for errors commands raise.
#pragma once

#include <QApplication>

// An error that escapes a command (a file that cannot be written, a clipboard that
// refuses) reaches notify(), which shows its message in a box titled "Norvel"; the
// program keeps running.
//
// It also hands the keyboard back when a dialog closes. Without a window manager nobody
// does: the X server drops the focus to the root window and keystrokes go nowhere. So when
// a window of ours that had the focus hides, the modal dialog still open, or else the
// window it belongs to, is activated, as a window manager would do.
class NorvelApplication : public QApplication {
    Q_OBJECT
public:
    NorvelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void returnFocusFrom(QWidget* closed);
};
