package ostrakon;

import static java.lang.foreign.ValueLayout.ADDRESS;
import static java.lang.foreign.ValueLayout.JAVA_BYTE;
import static java.lang.foreign.ValueLayout.JAVA_INT;

import java.lang.foreign.Arena;
import java.lang.foreign.FunctionDescriptor;
import java.lang.foreign.Linker;
import java.lang.foreign.MemorySegment;
import java.lang.foreign.SymbolLookup;
import java.lang.invoke.MethodHandle;
import java.nio.charset.StandardCharsets;

/**
 * The typed calls through the JVM's foreign-function interface: the
 * library's C entries of its typed door, the same steps as its JNI methods.
 * A request takes two calls. The first reads the units from the thread's
 * array in place into bytes of the thread's own and parses them; it is a
 * critical call, which holds off the collector, so it allocates nothing and
 * waits for nothing. The second settles the fields it found
 * on the library's state, where it may wait, so it is an ordinary call, and
 * puts the record into a segment of the thread's own, from which it is
 * copied into the answer's array.
 */
final class ForeignDoor {
    private static final FunctionDescriptor SETTLING =
            FunctionDescriptor.of(JAVA_INT, JAVA_INT, JAVA_INT, JAVA_INT, ADDRESS);
    private static final MethodHandle READ = entry("ostrakon_read_utf16",
            FunctionDescriptor.of(JAVA_INT, ADDRESS, JAVA_INT, ADDRESS, JAVA_INT, ADDRESS),
            Linker.Option.critical(true));
    private static final MethodHandle READ_ASCII = entry("ostrakon_read_ascii",
            FunctionDescriptor.of(JAVA_INT, ADDRESS, JAVA_INT, ADDRESS), Linker.Option.critical(true));
    private static final MethodHandle SETTLE = entry("ostrakon_settle", SETTLING);
    private static final MethodHandle COMPUTE = entry("ostrakon_compute", SETTLING);
    private static final int READ_DONE = 0;
    private static final int SEND_THE_UNITS = 3;
    private static final ThreadLocal<Scratch> OF_THREAD = ThreadLocal.withInitial(Scratch::new);

    /** An entry of the library that the host class loaded; used only where native access is enabled. */
    @SuppressWarnings("restricted")
    private static MethodHandle entry(String name, FunctionDescriptor descriptor, Linker.Option... options) {
        MemorySegment address = SymbolLookup.loaderLookup().find(name).orElseThrow();
        return Linker.nativeLinker().downcallHandle(address, descriptor, options);
    }

    /**
     * The room the request's bytes are read into, grown as the thread's
     * requests need (three bytes a unit, never more than the library reads);
     * the fields a request set, between the two calls; the record's segment.
     */
    private static final class Scratch {
        byte[] room = new byte[3 * 256];
        final int[] fields = new int[3];
        final MemorySegment record = Arena.ofAuto().allocate(Record.SIZE);

        /** Room for a request of this many units; one of more than the library reads is rejected unread. */
        byte[] roomFor(int units) {
            if (units > ThreadUnits.MOST) {
                return room;
            }
            // Three bytes a unit, or as ASCII one a unit and a terminator.
            int needed = Math.min(3 * units, ThreadUnits.MOST + 1);
            if (needed > room.length) {
                room = new byte[Math.min(ThreadUnits.MOST + 1, Math.max(needed, 2 * room.length))];
            }
            return room;
        }
    }

    private ForeignDoor() {}

    /** Makes the entries' handles, which the class's initialisation does. */
    static void prepare() {}

    /**
     * A request that the JVM's encoder copies straight into the room, one
     * that is all ASCII, is read from those bytes in place; any other, or
     * one whose bytes hold a '?' (the encoder's mark for a character it
     * cannot write), from its units.
     */
    static byte[] respond(String request) {
        Scratch scratch = OF_THREAD.get();
        int count = request.length();
        try {
            byte[] room = scratch.roomFor(count);
            MemorySegment found = MemorySegment.ofArray(scratch.fields);
            int read = SEND_THE_UNITS;
            if (count <= ThreadUnits.MOST) {
                MemorySegment bytes = MemorySegment.ofArray(room);
                bytes.setString(0, request, StandardCharsets.US_ASCII);
                read = (int) READ_ASCII.invokeExact(bytes, count, found);
            }
            if (read == SEND_THE_UNITS) {
                read = (int) READ.invokeExact(MemorySegment.ofArray(ThreadUnits.of(request)), count,
                        MemorySegment.ofArray(room), room.length, found);
            }
            if (read != READ_DONE) {
                return JniDoor.settled(read, null);
            }
            int[] fields = scratch.fields;
            return copied((int) SETTLE.invokeExact(fields[0], fields[1], fields[2], scratch.record), scratch.record);
        } catch (RuntimeException | Error e) {
            throw e;
        } catch (Throwable e) {
            throw new IllegalStateException(e);
        }
    }

    static byte[] compute(int operand1, char operation, int operand2) {
        Scratch scratch = OF_THREAD.get();
        try {
            return copied((int) COMPUTE.invokeExact(operand1, operand2, (int) operation, scratch.record), scratch.record);
        } catch (RuntimeException | Error e) {
            throw e;
        } catch (Throwable e) {
            throw new IllegalStateException(e);
        }
    }

    private static byte[] copied(int outcome, MemorySegment segment) {
        byte[] record = new byte[Record.SIZE];
        MemorySegment.copy(segment, JAVA_BYTE, 0, record, 0, Record.SIZE);
        return JniDoor.settled(outcome, record);
    }
}
