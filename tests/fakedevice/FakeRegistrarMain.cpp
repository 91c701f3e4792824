// fake-registrar: a registrar behind its endpoint on this machine, so that the tool can be tried by hand.
// It answers the handshake and every command, prints what it receives, and runs until it is stopped.
#include "fakedevice/FakeRegistrar.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>

// Parses the options, blocks the stop signals, then runs the fake until SIGINT or SIGTERM arrives.
// The QCoreApplication serves only the command-line parser: no event loop is ever started, because
// the fake serves on its own thread.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake-registrar"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated registrar behind its TCP endpoint."));
    parser.addHelpOption();
    // Unlike FakeOptions, whose port 0 means any free port, the tool listens on a fixed default
    // port; "--port 0" still lets the system choose one.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (default 34951)."),
                                  QStringLiteral("port"), QStringLiteral("34951"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption idDev(QStringLiteral("id-dev"),
                                   QStringLiteral("The registrar's nine-character ID_DEV (default 123456789)."),
                                   QStringLiteral("id"), QStringLiteral("123456789"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model name reported by 80h."),
                                   QStringLiteral("name"), QStringLiteral("FAKE-01"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Software version reported by 80h."),
                                     QStringLiteral("version"), QStringLiteral("3.01"));
    parser.addOptions({port, host, idDev, model, version});
    parser.process(app);

    bool portOk = false;
    // toInt fails on text that is not a whole number, and the range check keeps to TCP ports. Exit
    // code 2 marks a bad argument, while 1 below marks a fake that could not start.
    const int portNumber = parser.value(port).toInt(&portOk);
    if (!portOk || portNumber < 0 || portNumber > 65535) {
        std::fprintf(stderr, "fake-registrar: invalid port '%s'\n", qPrintable(parser.value(port)));
        return 2;
    }
    fakedevice::FakeOptions options;
    options.Host = parser.value(host).toLatin1();
    options.Port = portNumber;
    options.IdDev = parser.value(idDev).toLatin1();
    // Model and Version go through WireText's QString constructor, so they reach the wire in code
    // page 1251 and not as the Latin-1 bytes used for the host and ID_DEV.
    options.Model = parser.value(model);
    options.Version = parser.value(version);

    // SIGINT and SIGTERM are taken by sigwait below; the fake's thread inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is set before the fake is constructed, because the fake starts its thread in its
    // constructor. If any thread left the signals unblocked, the default action could end the
    // process without running the fake's destructor.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // The constructor listens at once and throws std::runtime_error when the address cannot be
        // bound; that throw lands in the catch below. Leaving the try block destroys the fake and
        // stops its server.
        fakedevice::FakeRegistrar fake(options);
        // The trace runs on the fake's thread. Flushing after each line shows it at once even when
        // stdout is a pipe.
        fake.SetTrace([](const QString& line) {
            std::printf("%s\n", line.toLocal8Bit().constData());
            std::fflush(stdout);
        });
        // fake.Port() is printed rather than options.Port, so that with port 0 the port actually
        // bound is shown.
        std::printf("listening on %s:%d, ID_DEV %s\n", options.Host.constData(), fake.Port(),
                    options.IdDev.constData());
        std::fflush(stdout);
        int received = 0;
        // Waits here until a stop signal arrives; which signal it was is not used.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
