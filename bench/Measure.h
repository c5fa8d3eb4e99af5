#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Time one run takes, in milliseconds: CPU time of this process (what a busy shared machine
// disturbs least) and wall-clock time.
struct Timing {
    double cpuMs = 0;
    double wallMs = 0;
};

Timing measure(const std::function<void()>& run);

// For a span that starts and ends inside a run, at points the run itself marks.
class Stopwatch {
public:
    void start();
    bool started() const { return wall_.isValid(); }
    Timing elapsed() const;

private:
    double cpu_ = 0;
    QElapsedTimer wall_;
};

// A child run of this benchmark (`--child MODE ARGS`): its CPU time, wall-clock time and peak
// resident memory in kB, and the spans it timed itself, by name.
struct ChildRun {
    double cpuMs = 0;
    double wallMs = 0;
    double peakKb = 0;
    QHash<QString, Timing> spans;
};

ChildRun runChild(const QStringList& arguments);
// Called by a child run as it ends: tells runChild its peak (the high-water mark of this process's
// own memory since it started).
void reportPeak();
// Called by a child run: tells runChild how long a part of its work took.
void reportSpan(const QString& name, const Timing& timing);

double median(std::vector<double> values);

// One line of the closing table: a figure beside its floor, measured in the same run.
struct Figure {
    QString name;
    double value;
    QString unit;
    double floor;
};

void printTable(const QString& title, const std::vector<Figure>& figures);

// The runs of one figure and of its floor, taken turn about, and their medians for the two tables.
class FigureRuns {
public:
    void add(const Timing& run, const Timing& floor);
    void report(const QString& name, std::vector<Figure>& cpu, std::vector<Figure>& wall) const;

private:
    std::vector<double> cpu_, wall_, floorCpu_, floorWall_;
};
