// The "Properties..." dialog: a document's file and text facts, read-only.
#pragma once

#include "documents/FileProperties.h"

#include <QDialog>

class TPropertiesForm : public QDialog {
    Q_OBJECT
public:
    // lines, chars and highlight come from the editor; chars counts a CR LF per line break.
    TPropertiesForm(QWidget* parent, const FileProperties& file, int lines, qint64 chars, const QString& highlight);

    // The value shown beside a caption ("Size:", "Lines count:", ...), for tests.
    QString field(const QString& caption) const;
};
