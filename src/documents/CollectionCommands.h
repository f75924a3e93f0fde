// The file collections' commands: favourites, groups, templates, properties, and the
// insertions of a folder listing, another file and the date and time.
#pragma once

#include <QObject>

class TEditForm;
class TFrameForm;

class CollectionCommands : public QObject {
    Q_OBJECT
public:
    explicit CollectionCommands(TFrameForm& frame);

    void showFavourites();
    void openGroup();
    void saveGroup();
    void newFromTemplate();
    void showProperties(TEditForm& form);
    // Asks for a folder and inserts its listing at the caret.
    void insertFileList(TEditForm& form, bool tree);
    void insertFile(TEditForm& form);
    void insertDateTime(TEditForm& form);

private:
    // Runs a command, showing any error it raises.
    template <typename F>
    void guarded(F command);
    // Replaces the selection with text as one undo step, unless the document is read-only.
    void insert(TEditForm& form, const QByteArray& text);

    TFrameForm& frame_;
};
