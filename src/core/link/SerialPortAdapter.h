#pragma once

#include "core/link/PortAdapter.h"

#include <QSerialPort>

// The port adapter on Qt SerialPort. A port name is "COM3" on Windows and a
// device name ("ttyUSB0") or path elsewhere.: 9600 baud, 8 data bits, no parity, 2
// stop bits, no flow control, DTR and RTS on, 4096-byte buffers. Line errors
// are read from the system's error counters when data arrives; a device that
// goes away is closed at once and reported as a line error.
class SerialPortAdapter : public PortAdapter
{
    Q_OBJECT

public:
    explicit SerialPortAdapter(QObject *parent = nullptr);
    ~SerialPortAdapter() override;

    bool open(const QString &portName) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clear() override;
    // What Qt holds and, where the system tells, what the driver has not sent yet.
    qint64 bytesToWrite() const override;
    QString errorString() const override { return m_error; }
    PortFailure failure() const override { return m_failure; }
    bool vanished() override;

    // The radio's line: 9600 baud, 8 data bits, no parity, 2 stop bits, no flow control.
    static void configureLine(QSerialPort &port);
    // The cause of a failed open, from Qt's error and what the system says of the device.
    static PortFailure classify(QSerialPort::SerialPortError error, const QString &devicePath);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    bool lineErrorsRose();

    QSerialPort m_port;
    QString m_devicePath;
    QString m_error;
    PortFailure m_failure = PortFailure::None;
    quint64 m_lineErrors = 0;
};
