// The driver of a fuzz target where libFuzzer is not there (a GCC build): it takes libFuzzer's
// command line, runs every file of the corpus folders through the target and then, for
// -max_total_time seconds, inputs made from them by random changes, as AFL and libFuzzer make theirs
// (without their guidance by coverage). The sanitizers of the build report what goes wrong; the
// input that did it is written to crash-<target> in the current folder first.
#include "FuzzTarget.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define VELDRA_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define VELDRA_SANITIZER_CALLBACK 1
#endif
#endif

namespace {

// Inputs larger than this are cut: the readers' limits are tested elsewhere, and large inputs only
// slow the run down.
constexpr int MaxInput = 64 * 1024;

QByteArray current;
QString crashFile;

void keepCrashingInput()
{
    QFile file(crashFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(current);
    std::fprintf(stderr, "fuzz: the input is kept in %s\n", qPrintable(crashFile));
}

void run(const QByteArray& input)
{
    current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

// One random change of the kinds fuzzers make: bits flipped, bytes set to values that sit on edges,
// a run removed, doubled or taken from another input, or two inputs spliced.
QByteArray changed(QByteArray input, const std::vector<QByteArray>& corpus, QRandomGenerator& random)
{
    static const char edges[] = {0,   1,   0x7f, char(0x80), char(0xff), '<',  '>',  '&', ';', '"', '\'', '{', '}',
                                 '=', '~', '#',  ':',        ',',        '\n', '\r', '/', ']', '%', 'P',  'K'};
    const auto at = [&] { return input.isEmpty() ? 0 : int(random.bounded(int(input.size()))); };
    const int changes = 1 + int(random.bounded(4));
    for (int c = 0; c < changes; ++c) {
        switch (random.bounded(7)) {
        case 0:
            if (!input.isEmpty())
                input[at()] = char(input[at()] ^ char(1 << random.bounded(8)));
            break;
        case 1:
            if (!input.isEmpty())
                input[at()] = edges[random.bounded(int(sizeof edges))];
            break;
        case 2:
            input.insert(at(), edges[random.bounded(int(sizeof edges))]);
            break;
        case 3: {
            const int from = at();
            input.remove(from, 1 + int(random.bounded(16)));
            break;
        }
        case 4: {
            const int from = at();
            input.insert(at(), input.mid(from, 1 + int(random.bounded(32))));
            break;
        }
        case 5: {
            const QByteArray& other = corpus[random.bounded(int(corpus.size()))];
            if (!other.isEmpty()) {
                const int from = int(random.bounded(int(other.size())));
                input.insert(at(), other.mid(from, 1 + int(random.bounded(64))));
            }
            break;
        }
        default: {
            const QByteArray& other = corpus[random.bounded(int(corpus.size()))];
            input = input.left(at()) + other.mid(other.isEmpty() ? 0 : int(random.bounded(int(other.size()))));
        }
        }
    }
    return input.left(MaxInput);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    crashFile = QDir::current().filePath("crash-" + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
#ifdef VELDRA_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(keepCrashingInput);
#endif
    std::set_terminate([] {
        keepCrashingInput();
        std::abort();
    });

    int seconds = 0;
    quint32 seed = 1;
    std::vector<QByteArray> corpus;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith("-max_total_time=")) {
            seconds = argument.section('=', 1).toInt();
        } else if (argument.startsWith("-seed=")) {
            seed = argument.section('=', 1).toUInt();
        } else if (argument.startsWith('-')) {
            continue; // another of libFuzzer's options
        } else if (QFileInfo(argument).isDir()) {
            for (const QFileInfo& f : QDir(argument).entryInfoList(QDir::Files, QDir::Name)) {
                QFile file(f.filePath());
                if (file.open(QIODevice::ReadOnly))
                    corpus.push_back(file.readAll().left(MaxInput));
            }
        } else {
            QFile file(argument);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", argv[i]);
                return 2;
            }
            corpus.push_back(file.readAll().left(MaxInput));
        }
    }
    if (corpus.empty())
        corpus.push_back(QByteArray());

    for (const QByteArray& input : corpus)
        run(input);
    long long runs = qsizetype(corpus.size());
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000LL) {
        run(changed(corpus[random.bounded(int(corpus.size()))], corpus, random));
        ++runs;
    }
    std::printf("fuzz: %lld inputs in %.1f s, none failed\n", runs, double(clock.elapsed()) / 1000);
    return 0;
}
