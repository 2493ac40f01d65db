/**
 * The Java side of the Ostrakon calculator library: a native library that
 * reads a request document, adds, subtracts or multiplies two 32-bit
 * integers and answers with its whole record as a response document.
 *
 * <p>{@link ostrakon.Reckoner} is the entry. {@link ostrakon.Reckoner#compute
 * compute} takes two operands and an {@link ostrakon.Operation}, builds the
 * request and returns the library's {@link ostrakon.Answer}.
 * {@link ostrakon.Reckoner#respond respond} sends a request document as it
 * is; when the library rejects it, a {@link ostrakon.RejectedRequestException}
 * says what its parser found and where.
 *
 * <pre>{@code
 * Reckoner reckoner = new Reckoner();
 *
 * Answer sum = reckoner.compute(12, Operation.ADD, 30);
 * sum.result();       // 42
 * sum.message();      // "Completed successfully"
 *
 * Answer product = reckoner.compute(2_000_000_000, Operation.MULTIPLY, 2_000_000_000);
 * product.overflowed(); // true: the product reaches 10^18
 * product.result();     // 0
 *
 * Answer read = reckoner.respond("<RECKONER-INTERFACE><RI-OPERAND-1>7.9</RI-OPERAND-1>"
 *         + "<RI-OPERAND-2>3</RI-OPERAND-2><RI-OPERATION>-</RI-OPERATION></RECKONER-INTERFACE>");
 * read.operand1();    // 7: a fraction is cut toward zero
 * read.result();      // 4
 *
 * try {
 *     reckoner.respond("<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>");
 * } catch (RejectedRequestException e) {
 *     e.fault();      // "mismatched end tag"
 *     e.offset();     // 38, the index of the end tag's name
 *     e.line();       // 1
 *     e.column();     // 39
 *     e.getMessage(); // "mismatched end tag at line 1, column 39: expected </RI-OPERAND-1>"
 * }
 * }</pre>
 *
 * <p>The library keeps one record for the whole process: an element that a
 * request document omits keeps the previous request's value, and a rejected
 * document still leaves what it set before its fault. Calls from any number
 * of threads behave as if served one at a time.
 *
 * <p>The library itself is loaded when {@code Reckoner} is first used, from
 * the file the system property {@value ostrakon.Reckoner#LIBRARY_PROPERTY}
 * names, or else from the jar, which carries it for Linux on x86-64
 * ({@code linux-x86_64}), AArch64 ({@code linux-aarch64}), 32-bit ARM
 * ({@code linux-arm}), ppc64le ({@code linux-ppc64le}), 32-bit x86
 * ({@code linux-x86}), riscv64 ({@code linux-riscv64}) and s390x
 * ({@code linux-s390x}), and for Windows on x86-64 ({@code windows-x86_64})
 * and 32-bit x86 ({@code windows-x86}). {@link ostrakon.Reckoner#isAvailable}
 * says whether it loaded, {@link ostrakon.Reckoner#unavailableReason} why not.
 */
package ostrakon;
