// The few Qt declarations the holder check looks for, with Qt's names and shapes, so that the
// fixture parses without Qt.
#pragma once
#include <cstdint>
#include <utility>

using quintptr = std::uintptr_t;

#ifndef QT_ANNOTATE_ACCESS_SPECIFIER
#define QT_ANNOTATE_ACCESS_SPECIFIER(x)
#endif
#define Q_SIGNALS public QT_ANNOTATE_ACCESS_SPECIFIER(qt_signal)
#define signals Q_SIGNALS

class QVariant;

class QObject {
public:
    bool setProperty(const char *name, const QVariant &value) { return true; }
    template <typename Signal, typename Functor>
    static void connect(const QObject *sender, Signal signal, const QObject *context, Functor f) {}
};

class QTimer : public QObject {
public:
    template <typename Functor>
    static void singleShot(int msec, const QObject *context, Functor f) {}
};

class QMetaObject {
public:
    template <typename Functor>
    static bool invokeMethod(QObject *context, Functor f, int type = 0) { return true; }
    template <typename A>
    static bool invokeMethod(QObject *object, const char *member, int type, A argument) { return true; }
};

class QVariant {
public:
    QVariant() = default;
    QVariant(unsigned long long value) {}
    template <typename T>
    static QVariant fromValue(const T &value) { return {}; }
};

class QComboBox : public QObject {
public:
    void addItem(const char *text, const QVariant &data = QVariant()) {}
    void setItemData(int index, const QVariant &data) {}
    void clicked() {}
};

class QStandardItem {
public:
    void setData(const QVariant &data, int role) {}
};

class QEvent {
public:
    virtual ~QEvent() = default;
};

class QCoreApplication : public QObject {
public:
    static void postEvent(QObject *receiver, QEvent *event, int priority = 0) {}
};

template <typename T>
class QArgument {
public:
    QArgument(const char *name, const T &data) {}
};
#define Q_ARG(Type, data) QArgument<Type>(#Type, data)
