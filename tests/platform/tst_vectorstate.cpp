#include "store/VectorState.h"

#include <QtTest>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define VELDRA_CAN_READ_VECTOR_STATE
#endif

class TestVectorState : public QObject {
    Q_OBJECT
private slots:
    void upperHalvesAreCleared();
};

#ifdef VELDRA_CAN_READ_VECTOR_STATE
namespace {

// Whether the processor has AVX and says which of its register states are in use.
bool stateReadable()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xd, 1, &a, &b, &c, &d) && (a & 4) != 0;
}

bool upperHalvesInUse()
{
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4) != 0;
}

} // namespace
#endif

void TestVectorState::upperHalvesAreCleared()
{
#ifdef VELDRA_CAN_READ_VECTOR_STATE
    if (!stateReadable())
        QSKIP("This processor does not say which of its registers are in use.");
    // All ones in a whole AVX register, as a library's 256-bit code leaves it.
    asm volatile("vcmpps $15, %%ymm15, %%ymm15, %%ymm15" ::: "xmm15");
    QVERIFY(upperHalvesInUse());
    clearUpperVectorState();
    QVERIFY(!upperHalvesInUse());
#else
    QSKIP("Only x86-64 processors have these registers.");
#endif
}

QTEST_GUILESS_MAIN(TestVectorState)
#include "tst_vectorstate.moc"
