#ifndef VEXO_EBDLLCALLBACKEVENT_H
#define VEXO_EBDLLCALLBACKEVENT_H

#include <QEvent>

// Carries an event code of the board library to the main window.
class Vexo_EbDllCallbackEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::User;

    explicit Vexo_EbDllCallbackEvent(int code) : QEvent(EventType), eventCode(code) {}
    int code() const { return eventCode; }

private:
    int eventCode;
};

#endif
