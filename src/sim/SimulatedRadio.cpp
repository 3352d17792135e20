/*
 * Plays the radio's side of the serial protocol over a memory image, either on a pseudo-terminal
 * served by its own thread or directly through feed() and takeAnswers(). Both ways collect bytes
 * in a buffer that consume() takes apart by phase, from handshake through identification to reads
 * and writes, and answer through reply(). Behaviour sets the faults and the pace to imitate.
 * m_lock guards the image, the behaviour and the answers, but not m_phase, so only one of the two
 * ways may drive an object at a time.
 */
#include "sim/SimulatedRadio.h"

#include "core/image/MemoryMap.h"
#include "core/link/RadioProtocol.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace RadioProtocol;

namespace {

// The data file keeps the extended settings in its last gap record.
constexpr int FileExtendedSettings = 0x370;
// A start bit, 8 data bits and 2 stop bits at 9600 baud.
constexpr double ByteTimeMs = 11000.0 / 9600.0;

// Counts in microseconds, since one byte takes only about 1.146 ms.
void pauseMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds(qint64(ms * 1000.0)));
}

} // namespace

SimulatedRadio::SimulatedRadio(const QByteArray &image) : m_image(image)
{
    // A short image is filled up with 0xFF and a long one cut.
    m_image.resize(ImageSize, char(0xFF));
}

SimulatedRadio::~SimulatedRadio()
{
    stop();
}

// Opens the terminal pair and the wake pipe, then starts run(). Any failing step goes through
// fail(), where stop() closes what was already open. A started radio needs stop() before another
// start(), as assigning to a joinable std::thread terminates the program.
bool SimulatedRadio::start(QString *error)
{
    // The message is made before stop(), whose close() calls may change errno.
    auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                  QString::fromLocal8Bit(strerror(errno)));
        stop();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("grantpt");
    const char *name = ptsname(m_master);
    if (!name)
        return fail("ptsname");
    m_devicePath = QString::fromLocal8Bit(name);
    // Keep one handle on the line so it stays raw and the master never sees a
    // hang-up between the program's sessions.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return fail("open");
    // Without raw mode the terminal would hold bytes back until a newline and change or swallow
    // some control values.
    termios tio{};
    tcgetattr(m_slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
    if (pipe2(m_wakePipe, O_CLOEXEC) != 0)
        return fail("pipe");
    // Set before the thread exists, because run() leaves its loop as soon as it finds this false.
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Wakes the thread, joins it, then closes the descriptors, so that run() never polls a closed one.
// Repeated calls and calls after a failed start() do no harm: the wake byte is sent once and a
// closed descriptor is marked -1. The radio's own thread must not call this, as it would join
// itself.
void SimulatedRadio::stop()
{
    if (m_running.exchange(false)) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wakePipe[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_master, &m_slave, &m_wakePipe[0], &m_wakePipe[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Closing the master hangs up the line, which is how the other end sees a pulled cable.
void SimulatedRadio::disconnect()
{
    stop();
}

// Puts another radio on the same line: the descriptors, the device path and the thread stay as
// they are.
void SimulatedRadio::replace(const QByteArray &image, const Behaviour &behaviour)
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_image = image;
        m_image.resize(ImageSize, char(0xFF));
        m_commands.clear();
    }
    // The radio's own thread starts the new radio afresh before its next byte.
    m_replaced = true;
    m_handshakes = 0;
    m_reads = 0;
    m_writes = 0;
    m_ends = 0;
    // Takes m_lock itself, so the block above has to release it first; std::mutex cannot be locked
    // twice by one thread.
    setBehaviour(behaviour);
}

// Starts the counts afresh, so limits such as answerRequests count from this call.
void SimulatedRadio::setBehaviour(const Behaviour &behaviour)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_behaviour = behaviour;
    // Xorshift never leaves 0, and 0 would lose every byte, so a seed of 0 becomes 1.
    m_lossState = behaviour.seed == 0 ? 1 : behaviour.seed;
    m_answered = 0;
    m_readsSinceBehaviour = 0;
    // Negative means that no pause has been measured yet.
    m_shortestPause = -1.0;
    m_writeAnswered = false;
}

QByteArray SimulatedRadio::image() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_image;
}

QByteArray SimulatedRadio::writeCommands() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_commands;
}

// The steady clock has an arbitrary origin, so only differences between two readings mean
// anything.
double SimulatedRadio::nowMs() const
{
    if (m_nowMs)
        return m_nowMs();
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The shortest time from the answer to a write until the next write command is handled; negative
// until there has been such a pair.
double SimulatedRadio::shortestPauseAfterWrite() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_shortestPause;
}

// Waits on the line and the wake pipe together and passes what was heard to consume(). A command
// that arrives in pieces stays in input until the rest has come.
void SimulatedRadio::run()
{
    QByteArray input;
    while (m_running) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // The timeout lets the loop look at m_running and m_replaced on a quiet line.
        const int ready = ::poll(fds, 2, 200);
        // Done before the read, so the old radio's leftovers go and the bytes read next belong to
        // the new one.
        if (m_replaced.exchange(false)) {
            input.clear();
            m_phase = Phase::Idle;
        }
        if (ready <= 0)
            continue;
        if (fds[1].revents)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[256];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // Both are filled under the lock and used after it, so the pause does not hold up other
        // threads. Lost bytes still count in that pause, having taken their time on the wire.
        bool paced = false;
        QByteArray heard;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            paced = m_behaviour.wirePace;
            for (ssize_t i = 0; i < n; ++i) {
                // Noise on the line takes a byte now and then (xorshift, repeatable by seed).
                if (m_behaviour.loseOneIn > 0) {
                    m_lossState ^= m_lossState << 13;
                    m_lossState ^= m_lossState >> 17;
                    m_lossState ^= m_lossState << 5;
                    // A value of 100 loses about one byte in a hundred, 1 loses them all.
                    if (m_lossState % quint32(m_behaviour.loseOneIn) == 0)
                        continue;
                }
                heard.append(buffer[i]);
            }
        }
        // The bytes are here only once they have crossed the wire.
        if (paced)
            pauseMs(double(n) * ByteTimeMs);
        input.append(heard);
        consume(input);
    }
}

// Stands in for run() without a terminal: the answers are ready for takeAnswers() on return, and
// neither byte loss nor wire pace applies.
void SimulatedRadio::feed(const QByteArray &bytes)
{
    if (m_replaced.exchange(false)) {
        m_input.clear();
        m_phase = Phase::Idle;
    }
    m_input.append(bytes);
    consume(m_input);
}

QList<QByteArray> SimulatedRadio::takeAnswers()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_answers, {});
}

// Sends an answer the way the behaviour asks. It locks m_lock itself, so consume() calls it with
// the lock released.
void SimulatedRadio::reply(const QByteArray &bytes)
{
    Behaviour b;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        b = m_behaviour;
    }
    if (b.silent)
        return;
    if (m_master < 0) {
        // In memory: the answer arrives whole, or in the batches a split answer has.
        const std::lock_guard<std::mutex> lock(m_lock);
        // Split, a 12-byte read answer arrives as 5, 5 and 2 bytes.
        const qsizetype batch = b.splitAnswers ? 5 : bytes.size();
        for (qsizetype i = 0; i < bytes.size(); i += batch)
            m_answers.append(bytes.mid(i, batch));
        return;
    }
    auto put = [this](const char *data, qsizetype size) {
        qsizetype done = 0;
        // A write may take only part of the data, so the rest is offered again; an error drops it.
        while (done < size) {
            const ssize_t n = ::write(m_master, data + done, size_t(size - done));
            if (n <= 0)
                return;
            done += n;
        }
    };
    if (b.wirePace) {
        // Against a schedule, so that the sleeps' overshoot does not add up.
        const auto start = std::chrono::steady_clock::now();
        // Byte i is due i + 1 byte times after the start, so the twelfth goes out at 13.75 ms.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(qint64((i + 1) * ByteTimeMs * 1000.0)));
            put(bytes.constData() + i, 1);
        }
    } else if (b.splitAnswers && bytes.size() > 1) {
        for (qsizetype i = 0; i < bytes.size(); i += 5) {
            put(bytes.constData() + i, std::min<qsizetype>(5, bytes.size() - i));
            pauseMs(4);
        }
    } else {
        put(bytes.constData(), bytes.size());
    }
}

// Works through the commands at the front of input. A return leaves an incomplete command for the
// next call; each other path removes bytes or changes the phase, without which the loop would
// never end.
void SimulatedRadio::consume(QByteArray &input)
{
    for (;;) {
        if (input.isEmpty())
            return;
        // Copied anew for each command, so a changed behaviour applies from the next one.
        Behaviour b;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            b = m_behaviour;
        }
        const quint8 first = quint8(input[0]);

        // The start of a handshake resets the radio in any phase but one
        // where 0x02 is the identification request.
        if (first == Stx && m_phase != Phase::Ident && m_phase != Phase::IdentSent) {
            // Only the first byte of a command is tested, so a 0x02 within the data of a write
            // resets nothing.
            input.remove(0, 1);
            m_phase = Phase::Program;
            continue;
        }
        switch (m_phase) {
        case Phase::Idle:
            input.remove(0, 1);
            break;
        case Phase::Program: {
            if (input.size() < 7)
                return;
            const bool program = input.startsWith(Program);
            input.remove(0, 7);
            if (!program) {
                // After a wrong word only a new 0x02 gets the radio out of Idle.
                m_phase = Phase::Idle;
                break;
            }
            ++m_handshakes;
            // A radio that does not acknowledge stays out of programming mode.
            m_phase = b.handshakeReply == Ack ? Phase::Ident : Phase::Idle;
            QByteArray answer;
            if (b.strayByteBeforeAck)
                answer.append(char(0x55));
            answer.append(char(b.handshakeReply));
            reply(answer);
            break;
        }
        case Phase::Ident:
            input.remove(0, 1);
            if (first == Stx) {
                QByteArray ident("P");
                // The code is padded or cut to four characters: "AB" gives P, A, B, two blanks and
                // the three fixed bytes, eight in all.
                ident += (b.identCode + QStringLiteral("    ")).left(4).toLatin1();
                ident += QByteArray::fromHex("f40000");
                reply(b.identAnswer.isEmpty() ? ident : b.identAnswer);
                m_phase = Phase::IdentSent;
            }
            break;
        // The 'P' branch takes nothing off input, because the Program phase compares all seven
        // bytes.
        case Phase::IdentSent:
            if (first == Ack) {
                input.remove(0, 1);
                reply(QByteArray(1, char(Ack)));
                m_phase = Phase::Ready;
            } else if (first == 'P') {
                // The 0x02 just answered began a new handshake after all.
                m_phase = Phase::Program;
            } else if (first == EndCommand) {
                input.remove(0, 1);
                ++m_ends;
                m_phase = Phase::Idle;
            } else {
                input.remove(0, 1);
            }
            break;
        case Phase::AfterRead:
        case Phase::Ready:
            if (first == Ack) {
                input.remove(0, 1);
                // neverAcknowledge withholds only the answer that follows a read; the phase moves
                // on to Ready all the same.
                if (!(m_phase == Phase::AfterRead && b.neverAcknowledge))
                    reply(QByteArray(1, char(Ack)));
                m_phase = Phase::Ready;
            } else if (first == EndCommand) {
                input.remove(0, 1);
                ++m_ends;
                m_phase = Phase::Idle;
            } else if (first == ReadCommand) {
                if (input.size() < 4)
                    return;
                // The high byte comes first: 0x03 and 0x70 give 0x370. The fourth byte is not
                // looked at, and the answer carries 8 bytes whatever it says.
                const int address = quint8(input[1]) << 8 | quint8(input[2]);
                input.remove(0, 4);
                ++m_reads;
                const int request = ++m_readsSinceBehaviour;
                // Reads and writes share this limit, and a negative one means none. The request is
                // already off input, so it simply goes unanswered.
                if (b.answerRequests >= 0 && m_answered >= b.answerRequests)
                    break;
                ++m_answered;
                QByteArray answer;
                if (request == b.noiseBeforeAnswer)
                    answer.append(char(0x5A));
                // A misaddressed answer carries the block 0x10 further on, with its bytes.
                const int answered = request == b.misaddressedAnswer ? address + 0x10 : address;
                answer.append(char(ReadAnswerCommand));
                answer.append(char(answered >> 8));
                answer.append(char(answered & 0xFF));
                answer.append(char(8));
                {
                    const std::lock_guard<std::mutex> lock(m_lock);
                    // Addresses past the end of the image read as 0xFF.
                    for (int i = 0; i < 8; ++i)
                        answer.append(answered + i < m_image.size() ? m_image[answered + i]
                                                                    : char(0xFF));
                }
                answer.append(QByteArray(b.extraBytes, char(0x00)));
                reply(answer);
                m_phase = Phase::AfterRead;
            } else if (first == WriteCommand || first == WriteSettingsCommand) {
                // Four header bytes and eight of data.
                if (input.size() < 12)
                    return;
                const int address = quint8(input[1]) << 8 | quint8(input[2]);
                {
                    const std::lock_guard<std::mutex> lock(m_lock);
                    if (m_writeAnswered) {
                        const double pause = nowMs() - m_lastWriteAnswerMs;
                        if (m_shortestPause < 0 || pause < m_shortestPause)
                            m_shortestPause = pause;
                        m_writeAnswered = false;
                    }
                    m_commands.append(char(first));
                    // Masking the low four bits gives the 16-byte block: 0x378 belongs to 0x370,
                    // so both 8-byte writes to it are ignored. They are still acknowledged, and
                    // only reading back shows the difference.
                    const bool stuck = b.stuckBlock >= 0 && (address & ~0xF) == b.stuckBlock;
                    for (int i = 0; i < 8 && !stuck; ++i) {
                        if (address + i < m_image.size())
                            m_image[address + i] = input[4 + i];
                    }
                }
                input.remove(0, 12);
                ++m_writes;
                // The image has already changed here, so an unanswered write still takes effect.
                if (b.answerRequests >= 0 && m_answered >= b.answerRequests)
                    break;
                ++m_answered;
                reply(QByteArray(1, char(Ack)));
                {
                    const std::lock_guard<std::mutex> lock(m_lock);
                    // Read after reply() returns, so the time a paced answer spends on the wire is
                    // not counted as pause.
                    m_lastWriteAnswerMs = nowMs();
                    m_writeAnswered = true;
                }
                if (b.duplicateAcknowledge) {
                    // The gap lets the second acknowledgement arrive on its own; in memory the
                    // answers are separate entries anyway.
                    if (m_master >= 0)
                        pauseMs(2);
                    reply(QByteArray(1, char(Ack)));
                }
            } else {
                // Unknown bytes go one at a time until a command byte turns up.
                input.remove(0, 1);
            }
            break;
        }
    }
}

// Turns a data file into the radio's memory: the first 16 bytes become 0xFF and the extended
// settings move from their place in the file to their address in the radio.
QByteArray radioImageFromDataFile(const QByteArray &file)
{
    QByteArray image = file.left(SimulatedRadio::ImageSize);
    image.resize(SimulatedRadio::ImageSize, char(0xFF));
    image.replace(0, 16, QByteArray(16, char(0xFF)));
    // Taken from file, not image. The length stays right only if 16 bytes come in, so the file has
    // to reach 0x380.
    image.replace(MemoryMap::ExtendedSettingsAddress, 16, file.mid(FileExtendedSettings, 16));
    image.replace(FileExtendedSettings, 16, QByteArray(16, char(0xFF)));
    return image;
}
