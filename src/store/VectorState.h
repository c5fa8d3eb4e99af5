#pragma once

// Clears the upper halves of the AVX registers where the processor has them.
//
// Qt's string hash (QHash and QSet of QString, used all through Qt) leaves them in use on some
// processors. Until something clears them, every SSE instruction the compiler made of our own
// code waits on them: a long loop of arithmetic, such as the memory replay of a history of
// 100,000 answers, runs about three times slower. Called before such a loop; nothing else changes.
void clearUpperVectorState();
