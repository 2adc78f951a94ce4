// The per-user settings store, on a settings directory of the test's own.
#include "worker/TRegistryTool.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// Given without a trailing backslash; basePathEndsWithOneBackslash shows the tool adds exactly
// one.
const QString BasePath = QStringLiteral("\\Software\\KORVAL\\Meridal");
const QString Settings = QStringLiteral("Settings");
const QString Forms = QStringLiteral("Forms");

// The store as the platform keeps it outside Windows: organisation and
// application from the last two components of the base path.
std::unique_ptr<QSettings> NativeStore(const QString& application)
{
    // Goes through QSettings directly, so tests can place or inspect raw values in the store
    // TRegistryTool uses for BasePath.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KORVAL"),
                                       application);
}

} // namespace

class TestRegistryTool : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test slot: a fresh directory gives every test an empty store, and
        // replacing the pointer deletes the previous directory.
        settingsDir = std::make_unique<QTemporaryDir>();
        QVERIFY(settingsDir->isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
    }

    void basePathEndsWithOneBackslash()
    {
        QCOMPARE(TRegistryTool(BasePath).BasePath(), QString("\\Software\\KORVAL\\Meridal\\"));
        // With or without a trailing backslash, the result ends in exactly one.
        QCOMPARE(TRegistryTool(BasePath + "\\").BasePath(), QString("\\Software\\KORVAL\\Meridal\\"));
    }

    void textRoundTrip()
    {
        TRegistryTool registry(BasePath);
        registry.WriteSetting(Settings, "COM", "5");
        // Backslashes, spaces and a comma must come back unchanged.
        registry.WriteSetting(Forms, "SaveConfigDialog.File", "C:\\Data\\HART-Dev 1234, tank 2.csv");

        // A second instance on the same base path must see what the first wrote.
        TRegistryTool later(BasePath);
        QCOMPARE(later.ReadSetting(Settings, "COM", "-1"), QString("5"));
        QCOMPARE(later.ReadSetting(Forms, "SaveConfigDialog.File", ""), QString("C:\\Data\\HART-Dev 1234, tank 2.csv"));
    }

    void integerRoundTrip()
    {
        TRegistryTool registry(BasePath);
        registry.WriteIntSetting(Forms, "FormMain.Top", -20);
        registry.WriteIntSetting(Settings, "AutoRefresh", 30);

        // The negative value comes back, not the default 100.
        QCOMPARE(registry.ReadIntSetting(Forms, "FormMain.Top", 100), -20);
        QCOMPARE(registry.ReadIntSetting(Settings, "AutoRefresh", 0), 30);
        // A value written as an integer is readable as text too.
        QCOMPARE(registry.ReadSetting(Settings, "AutoRefresh", "0"), QString("30"));
    }

    void subkeysKeepTheirOwnValues()
    {
        TRegistryTool registry(BasePath);
        registry.WriteSetting(Settings, "Shared", "in Settings");
        // The same value name under two subkeys: each keeps its own value.
        registry.WriteSetting(Forms, "Shared", "in Forms");

        QCOMPARE(registry.ReadSetting(Settings, "Shared", ""), QString("in Settings"));
        QCOMPARE(registry.ReadSetting(Forms, "Shared", ""), QString("in Forms"));
    }

    void firstStartReadsTheDefaults()
    {
        TRegistryTool registry(BasePath);
        // Nothing is written yet, so every read returns the default it is given.
        QCOMPARE(registry.ReadSetting(Settings, "COM", "-1"), QString("-1"));
        QCOMPARE(registry.ReadIntSetting(Settings, "COM", -1), -1);
        QCOMPARE(registry.ReadIntSetting(Forms, "FormDeviceStatus.Left", 160), 160);
        QCOMPARE(registry.ReadSetting(Forms, "LoadConfigDialog.File", ""), QString());
    }

    void emptyValueReadsAsDefault()
    {
        TRegistryTool registry(BasePath);
        // An empty string counts as no value, for text and integer reads alike.
        registry.WriteSetting(Settings, "COM", "");
        QCOMPARE(registry.ReadSetting(Settings, "COM", "-1"), QString("-1"));
        QCOMPARE(registry.ReadIntSetting(Settings, "COM", -1), -1);
    }

    void nonIntegerReadsAsDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letters") << "Multidrop";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("trailing letters") << "7x";
        // Larger than a 32-bit int, so the conversion must fail rather than wrap.
        QTest::newRow("too large") << "99999999999";
    }

    void nonIntegerReadsAsDefault()
    {
        QFETCH(QString, stored);
        TRegistryTool registry(BasePath);
        registry.WriteSetting(Settings, "Multidrop", stored);
        // The whole text must be an integer for ReadIntSetting, or the default 0 comes back, while
        // the text read returns it as stored.
        QCOMPARE(registry.ReadIntSetting(Settings, "Multidrop", 0), 0);
        QCOMPARE(registry.ReadSetting(Settings, "Multidrop", "0"), stored);
    }

    void valueOfAnotherTypeReadsAsMissing()
    {
#ifdef Q_OS_WIN
        QSKIP("the registry's own value types are tested by hand");
#endif
        // A string list under Settings/COM is not text, and both reads treat it as missing.
        NativeStore("Meridal")->setValue("Settings/COM", QStringList{"5", "6"});
        TRegistryTool registry(BasePath);
        QCOMPARE(registry.ReadSetting(Settings, "COM", "-1"), QString("-1"));
        QCOMPARE(registry.ReadIntSetting(Settings, "COM", -1), -1);
    }

    void valuesAreStoredAsText()
    {
#ifdef Q_OS_WIN
        QSKIP("the registry's own value types are tested by hand");
#endif
        TRegistryTool(BasePath).WriteIntSetting(Settings, "AutoRefresh", 10);
        const QVariant stored = NativeStore("Meridal")->value("Settings/AutoRefresh");
        // WriteIntSetting stores the string "10", not an integer value.
        QCOMPARE(stored.typeId(), int(QMetaType::QString));
        QCOMPARE(stored.toString(), QString("10"));
    }

    void anotherBasePathIsAnotherStore()
    {
        TRegistryTool registry(BasePath);
        TRegistryTool demo(QStringLiteral("\\Software\\KORVAL\\Meridal Demo"));
        registry.WriteSetting(Settings, "COM", "5");
        demo.WriteSetting(Settings, "COM", "7");

        QCOMPARE(registry.ReadSetting(Settings, "COM", "-1"), QString("5"));
        QCOMPARE(demo.ReadSetting(Settings, "COM", "-1"), QString("7"));
    }

    void unwritableStoreIsSkippedSilently()
    {
#ifdef Q_OS_WIN
        QSKIP("needs a path that cannot hold a directory");
#endif
        // Nothing can be created below a device file, not even by root.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null/settings"));
        TRegistryTool registry(BasePath);
        registry.WriteSetting(Settings, "COM", "5");
        // The failed write raises nothing, and the read falls back to the default.
        QCOMPARE(registry.ReadSetting(Settings, "COM", "-1"), QString("-1"));
    }

    void twoThreadsShareOneStore()
    {
        const int writesPerThread = 60;
        TRegistryTool registry(BasePath);
        // Writes names of its own under its own subkey and reads each back at once, counting every
        // read that doesn't match.
        auto writeAndReadBack = [&registry](const QString& subkey, const QString& prefix, int* mismatches) {
            for (int i = 0; i < writesPerThread; ++i) {
                const QString name = prefix + QString::number(i);
                registry.WriteIntSetting(subkey, name, i);
                if (registry.ReadIntSetting(subkey, name, -1) != i)
                    ++*mismatches;
            }
        };
        int deviceThreadMismatches = 0;
        int guiThreadMismatches = 0;
        // The second thread works in Settings while this one works in Forms, both on one
        // TRegistryTool.
        std::thread deviceThread(writeAndReadBack, Settings, QStringLiteral("COM"), &deviceThreadMismatches);
        writeAndReadBack(Forms, QStringLiteral("Form"), &guiThreadMismatches);
        // Joined before the counters are checked, since the other thread updates its counter
        // through the pointer.
        deviceThread.join();

        QCOMPARE(deviceThreadMismatches, 0);
        QCOMPARE(guiThreadMismatches, 0);
        // A fresh instance checks that all 120 values were kept, not only read back by the
        // instance that wrote them.
        TRegistryTool later(BasePath);
        for (int i = 0; i < writesPerThread; ++i) {
            QCOMPARE(later.ReadIntSetting(Settings, "COM" + QString::number(i), -1), i);
            QCOMPARE(later.ReadIntSetting(Forms, "Form" + QString::number(i), -1), i);
        }
    }

private:
    // Held by the fixture so the directory outlives each test slot until the next init replaces
    // it.
    std::unique_ptr<QTemporaryDir> settingsDir;
};

QTEST_GUILESS_MAIN(TestRegistryTool)
#include "test_registry_tool.moc"
