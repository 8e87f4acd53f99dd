// The drop-down's width: texts measured from the widths of their character pairs against the
// same texts shaped whole, and the widest item kept as items come in before and after the
// drop-down opens.

#include "core/entry_list.h"
#include "form/shown_list.h"
#include "ui/qt/entry_box.h"
#include "ui/qt/entry_combo_box.h"
#include "ui/qt/text_widths.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

using namespace velquist;

class EntryComboBoxTest : public QObject {
    Q_OBJECT
private slots:
    void widthIsTheShapedWidth_data();
    void widthIsTheShapedWidth();
    void widestItemFollowsTheList();
};

namespace {

int shapedWidth(const QFont& font, const std::string& text) {
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

// Texts to append, as a list's items.
std::vector<std::string> lines(std::initializer_list<const char*> texts) {
    return {texts.begin(), texts.end()};
}

} // namespace

void EntryComboBoxTest::widthIsTheShapedWidth_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    const QFont plain = QApplication::font();
    QFont large = plain;
    large.setPixelSize(23);
    large.setBold(true);
    large.setItalic(true);
    QFont serif(QStringLiteral("Serif"));
    serif.setPointSize(11);
    const QStringList texts = {
        QStringLiteral("track00001.spc"),
        QStringLiteral("AVAVAV WAVE To Ty Yo T.V. LTA \"quoted\" 'single' (p) [j] {f}"),
        QStringLiteral("office affluent fjord flow ffl"),
        QStringLiteral("Ærøskøbing Łódź ß ÿ œuvre ǅ ɐ"), // Latin-1 and Latin Extended
        QStringLiteral("e\u0301te\u0301.spc"),           // combining accents: shaped whole
        QStringLiteral("日本語のトラック.spc"),
        QStringLiteral("tab\there"),
        QStringLiteral("soft\u00adhyphen"),
        QString(),
        QString(3000, QLatin1Char('W')),
    };
    for (const auto& [name, font] :
         {std::pair{"plain", plain}, std::pair{"large", large}, std::pair{"serif", serif}}) {
        for (const QString& text : texts) {
            QTest::addRow("%s: %s", name, qPrintable(text.left(24))) << font << text;
        }
    }
}

// Never narrower than the text shaped whole, so the drop-down shows it all; at most the
// rounding of one pixel wider.
void EntryComboBoxTest::widthIsTheShapedWidth() {
    QFETCH(QFont, font);
    QFETCH(QString, text);
    TextWidths widths(font);
    const std::string utf8 = text.toStdString();
    const int shaped = shapedWidth(font, utf8);
    const int measured = widths.width(utf8);
    QVERIFY2(measured >= shaped && measured <= shaped + 1,
             qPrintable(QStringLiteral("%1 against %2").arg(measured).arg(shaped)));
    QCOMPARE(widths.width(utf8), measured); // the same from the pairs it keeps
}

// Items appended after the drop-down opened are taken in at its next opening, a wider one
// among them wherever it comes; a list started afresh forgets the old widest.
void EntryComboBoxTest::widestItemFollowsTheList() {
    EntryList list;
    ShownList shown(list);
    QWidget parent;
    QtEntryBox entryBox;
    auto& box = static_cast<EntryComboBox&>(*entryBox.create(QStringLiteral("cmbSpc"),
                                                             QStringLiteral("Names"), shown,
                                                             &parent, [](const std::string&) {}));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QFont font = box.view()->font();
    const auto widestOf = [&font](const std::vector<std::string>& texts) {
        int widest = 0;
        for (const std::string& text : texts) {
            widest = std::max(widest, shapedWidth(font, text));
        }
        return widest;
    };
    const auto append = [&](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            QVERIFY(list.append(text));
        }
        entryBox.showItems(shown, shown.catchUp());
    };
    const auto expectWidest = [&box](int widest) {
        const int measured = box.widestItem();
        QVERIFY2(measured >= widest && measured <= widest + 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(measured).arg(widest)));
    };

    const auto first = lines({"a.spc", "Wide name.spc", "b.spc"});
    append(first);
    box.showPopup();
    QTRY_VERIFY(box.view()->isVisible());
    box.hidePopup();
    expectWidest(widestOf(first));

    // A wider item in the middle of what comes next, then only narrower ones.
    const auto wider = lines({"c.spc", "A much, much wider name than before.spc", "d.spc"});
    append(wider);
    expectWidest(widestOf(wider));
    append(lines({"e.spc"}));
    expectWidest(widestOf(wider));

    // The drop-down opened on the grown list fits the wider item.
    box.showPopup();
    QTRY_VERIFY(box.view()->isVisible());
    QVERIFY(box.view()->viewport()->width() >= widestOf(wider));
    box.hidePopup();

    // An Open undone: the list starts afresh, narrower.
    list = EntryList();
    const auto fresh = lines({"f.spc", "gg.spc"});
    append(fresh);
    expectWidest(widestOf(fresh));
}

QTEST_MAIN(EntryComboBoxTest)
#include "entry_combo_box_test.moc"
