package ostrakon;

/** The three operations the calculator computes, each with the character a request carries for it. */
public enum Operation {
    /** Addition, {@code +}. */
    ADD('+'),
    /** Subtraction of the second operand from the first, {@code -}. */
    SUBTRACT('-'),
    /** Multiplication, {@code *}. */
    MULTIPLY('*');

    private final char symbol;

    Operation(char symbol) {
        this.symbol = symbol;
    }

    /**
     * The character of the operation in a request and a response.
     *
     * @return {@code +}, {@code -} or {@code *}
     */
    public char symbol() {
        return symbol;
    }

    /**
     * The operation of a character.
     *
     * @param symbol {@code +}, {@code -} or {@code *}
     * @return the operation that character stands for
     * @throws IllegalArgumentException for any other character, naming it
     */
    public static Operation of(char symbol) {
        Operation operation = orNull(symbol);
        if (operation == null) {
            throw new IllegalArgumentException("no operation is written " + Characters.describe(symbol)
                    + ": the operations are +, - and *");
        }
        return operation;
    }

    /** The operation of a character, or null for a character that is none. */
    static Operation orNull(char symbol) {
        for (Operation operation : values()) {
            if (operation.symbol == symbol) {
                return operation;
            }
        }
        return null;
    }
}
