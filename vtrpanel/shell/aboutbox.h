#pragma once

#include <QMessageBox>
#include <QString>

// Help › About: what this program is, its version, the versions of Qt and Speex it runs with, and the
// licences.
class AboutBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The box's text, as rich text.
    static QString text();
};
