// "Customizing toolbars...": buttons and separators added, removed and moved on the four toolbars.
#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QListWidget;
class QToolBar;

// Every change is made to the live toolbar at once; "OK" and "Cancel" both just close
// (the toolbars are stored at exit). A toolbar shows each command once: adding one it
// already holds selects that row instead.
class TOptionsBarForm : public QDialog {
    Q_OBJECT
public:
    // toolbars: the customizable toolbars in the frame's order; actions: the frame's
    // action list in its order.
    TOptionsBarForm(QList<QToolBar*> toolbars, QList<QAction*> actions, QWidget* parent = nullptr);

    QComboBox* toolbarChoice() const { return toolbarChoice_; }
    QListWidget* categories() const { return categories_; }
    QListWidget* commands() const { return commands_; }
    QListWidget* items() const { return items_; }
    QToolBar* toolbar() const;

    void chooseToolbar(int index);
    void chooseCategory(const QString& category);
    // Selects the listed command with this action name; false when it is not listed.
    bool selectCommand(const QString& name);
    void addAction();
    void addSeparator();
    void deleteButton();
    void buttonUp();
    void buttonDown();

    // "----------------": how a separator shows in the list.
    static const QString SeparatorText;

private:
    void fillItems();
    QAction* selectedCommand() const;
    void move(int from, int to);

    QList<QToolBar*> toolbars_;
    QList<QAction*> actions_;
    QComboBox* toolbarChoice_;
    QListWidget* categories_;
    QListWidget* commands_;
    QListWidget* items_;
};
