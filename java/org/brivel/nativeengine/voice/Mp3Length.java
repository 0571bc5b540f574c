package org.brivel.nativeengine.voice;

/**
 * The playing time of MPEG audio layer III data, from its frame headers: what a device's player
 * learns when it prepares a file. Data that does not start with whole frames (after an ID3v2
 * tag) has no length, as a player would refuse it.
 */
final class Mp3Length {
    private static final int[] BITRATES_V1 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    private static final int[] BITRATES_V2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    private static final int[][] RATES = {{11025, 12000, 8000}, null, {22050, 24000, 16000}, {44100, 48000, 32000}};

    private Mp3Length() {}

    /** Seconds of audio; 0 when the data holds no frame. */
    static double seconds(byte[] data) {
        int at = afterId3(data);
        long samples = 0;
        int rate = 0;
        boolean first = true;
        while (at + 4 <= data.length) {
            int header = ((data[at] & 0xff) << 24) | ((data[at + 1] & 0xff) << 16) | ((data[at + 2] & 0xff) << 8)
                    | (data[at + 3] & 0xff);
            if ((header & 0xFFE00000) != 0xFFE00000) break;
            int version = (header >>> 19) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
            int layer = (header >>> 17) & 3;   // 1: layer III
            int bitrateIndex = (header >>> 12) & 15;
            int rateIndex = (header >>> 10) & 3;
            int padding = (header >>> 9) & 1;
            if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) break;
            boolean mpeg1 = version == 3;
            int bitrate = (mpeg1 ? BITRATES_V1 : BITRATES_V2)[bitrateIndex] * 1000;
            int sampleRate = RATES[version][rateIndex];
            int length = (mpeg1 ? 144 : 72) * bitrate / sampleRate + padding;
            if (at + length > data.length) break;
            // The encoder's Info (or Xing) frame carries no audio.
            if (!(first && isInfoFrame(data, at, length))) samples += mpeg1 ? 1152 : 576;
            first = false;
            rate = sampleRate;
            at += length;
        }
        return rate == 0 ? 0 : (double) samples / rate;
    }

    private static int afterId3(byte[] data) {
        if (data.length < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3') return 0;
        int size = ((data[6] & 0x7f) << 21) | ((data[7] & 0x7f) << 14) | ((data[8] & 0x7f) << 7) | (data[9] & 0x7f);
        return 10 + size;
    }

    private static boolean isInfoFrame(byte[] data, int at, int length) {
        for (int i = at + 4; i + 4 <= at + Math.min(length, 64); ++i) {
            if ((data[i] == 'I' && data[i + 1] == 'n' && data[i + 2] == 'f' && data[i + 3] == 'o')
                    || (data[i] == 'X' && data[i + 1] == 'i' && data[i + 2] == 'n' && data[i + 3] == 'g')) {
                return true;
            }
        }
        return false;
    }
}
