#pragma once

#include <QLabel>
#include <QString>

class QResizeEvent;

namespace velquist {

/// The line that says where the list stands. A text wider than the line is cut short with an
/// ellipsis, and the whole of it is the line's tooltip. Screen readers find it by its name
/// ("Position") and always read the whole text as its value, through the text interface that
/// a plain QLabel with a name of its own does not offer; each change is announced to them.
class PositionLabel : public QLabel {
    Q_OBJECT
public:
    PositionLabel(const QString& name, const QString& accessibleName, QWidget* parent);

    /// Shows `text`; nothing happens when it is shown already.
    void showText(const QString& text);
    /// The whole text, however much of it fits.
    const QString& wholeText() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString whole_;
};

} // namespace velquist
