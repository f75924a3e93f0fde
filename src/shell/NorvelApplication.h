// The application object: its identity and the default handler for errors commands raise.
#pragma once

#include <QApplication>

// An error that escapes a command (a file that cannot be written, a clipboard that
// refuses) reaches notify(), which shows its message in a box titled "Norvel"; the
// program keeps running.
class NorvelApplication : public QApplication {
    Q_OBJECT
public:
    NorvelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
