package ostrakon;

/**
 * The library's RECKONER-INTERFACE record as a byte array: its layout (the
 * public C header's, which a test compares) and its fields' accessors.
 * The binary fields are two's-complement integers, least significant byte
 * first.
 */
final class Record {
    static final int SIZE = 145;
    static final int OPERAND_1 = 0;
    static final int OPERAND_2 = 4;
    static final int OPERATION = 8;
    static final int RESULT = 9;
    static final int MESSAGE = 17;
    static final int MESSAGE_WIDTH = 128;

    private Record() {}

    static int int32(byte[] record, int at) {
        return (record[at] & 0xFF) | (record[at + 1] & 0xFF) << 8 | (record[at + 2] & 0xFF) << 16
                | record[at + 3] << 24;
    }

    static long int64(byte[] record, int at) {
        return (int32(record, at) & 0xFFFF_FFFFL) | (long) int32(record, at + 4) << 32;
    }

    /** Whether the message field holds the text, then a space: the calculator fills the rest with spaces. */
    static boolean messageIs(byte[] record, byte[] text) {
        for (int i = 0; i < text.length; i++) {
            if (record[MESSAGE + i] != text[i]) {
                return false;
            }
        }
        return record[MESSAGE + text.length] == ' ';
    }
}
