/*
 * PositionLabel keeps the whole text in whole_ and shows an elided copy sized to its contents
 * width, with the whole text as the tooltip only when it is cut. A factory, installed once per
 * process, gives Qt's accessibility layer a PositionAccessible for a PositionLabel. That object
 * reports the whole text, not the elided one, as its Value and through a read-only text interface.
 * showText refits the label and sends assistive technology an update carrying both the old and the
 * new whole text.
 */
#include "ui/qt/position_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <utility>

namespace velquist {
namespace {

// The label as assistive technology sees it: static text named by its accessible name, whose
// value and text are what it shows. Read-only: it has no caret and no selection.
class PositionAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PositionAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    // Handing out this object as the text interface is what lets readers reach text ranges and
    // characterCount; any other interface kind falls back to the widget's.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        // Only Value is replaced by the whole text; the name and other kinds come from the widget,
        // so the accessible name set in the constructor stays.
        return kind == QAccessible::Value ? shown() : QAccessibleWidget::text(kind);
    }

    // The text interface.
    QString text(int startOffset, int endOffset) const override {
        // Qt's mid clamps an end past the text: for "Entry 3 of 12" (13 characters), offsets 10 to
        // 50 give " 12".
        if (startOffset < 0 || endOffset < startOffset) {
            return {};
        }
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    // The factory builds this only for PositionLabel widgets, so the widget is always one.
    QString shown() const { return static_cast<const PositionLabel*>(widget())->wholeText(); }
};

QAccessibleInterface* positionAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(PositionLabel::staticMetaObject.className()) &&
        object != nullptr && object->isWidgetType()) {
        return new PositionAccessible(static_cast<QWidget*>(object));
    }
    // Returning null leaves every other object to Qt's other factories.
    return nullptr;
}

} // namespace

PositionLabel::PositionLabel(const QString& name, const QString& accessibleName, QWidget* parent)
    : QLabel(parent) {
    // A function-local static initializes once, so only the first label constructed installs the
    // factory, however many labels are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(positionAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(name);
    setAccessibleName(accessibleName);
    // The program's own words, never markup.
    setTextFormat(Qt::PlainText);
}

void PositionLabel::showText(const QString& text) {
    // Unchanged text returns early, so it causes neither a refit nor a screen-reader announcement.
    if (text == whole_) {
        return;
    }
    const QString before = std::exchange(whole_, text);
    fit();
    if (QAccessible::isActive()) {
        // The event starts at offset 0 and spans the old and new whole text, so readers hear the
        // full change, not the elided one.
        QAccessibleTextUpdateEvent event(this, 0, before, whole_);
        QAccessible::updateAccessibility(&event);
    }
}

void PositionLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The available width has changed, so the elided copy is recomputed from whole_.
    fit();
}

void PositionLabel::fit() {
    const int room = contentsRect().width();
    const QString fitting = fontMetrics().elidedText(whole_, Qt::ElideRight, room);
    setText(fitting);
    // Right elision returns whole_ unchanged when it fits; the tooltip is then cleared.
    setToolTip(fitting == whole_ ? QString() : whole_);
}

} // namespace velquist
