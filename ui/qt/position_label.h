#pragma once

#include <QLabel>
#include <QString>

namespace velquist {

/// The line that says where the list stands. Screen readers find it by its name ("Position")
/// and read its text as its value, through the text interface that a plain QLabel with a
/// name of its own does not offer; each change of the text is announced to them.
class PositionLabel : public QLabel {
    Q_OBJECT
public:
    PositionLabel(const QString& name, const QString& accessibleName, QWidget* parent);

    /// Shows `text`; nothing happens when it is already shown.
    void showText(const QString& text);
};

} // namespace velquist
