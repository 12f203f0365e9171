#pragma once

#include <QtGlobal>

class WaveformStore;

// Estimates a signal's pulse rate from a short capture of raw LA words
// (transitional words, channel c at bit lineBit + c): the words are
// converted into the store, the distances between the channel's edges are
// gathered in 50 bins of similar distances, and the shortest distance that
// more than one edge in twenty shows gives the rate, a multiple of 100 per
// second. -1 for no words, 10 samples or fewer, a channel outside the rows
// or no dominant distance.
int EstimateDataRate(int lineBit, WaveformStore *store, const quint8 *words, qint64 bytes, int channel,
                     quint64 rate);
