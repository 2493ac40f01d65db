package ostrakon;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** The reader of the library's response layout refuses anything else rather than guess. */
class DocumentFieldsTest {
    private static final String HEAD = "<RECKONER-INTERFACE><RI-OPERAND-1>1</RI-OPERAND-1><RI-OPERAND-2>2</RI-OPERAND-2>";
    private static final String TAIL = "<RI-RESULT>0</RI-RESULT><RI-RESULT-MESSAGE>Completed successfully"
            + "</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";

    @ParameterizedTest
    @ValueSource(strings = {
        "<RECKONER-INTERFACE>",
        HEAD + "<RI-OPERATION>+</RI-OPERATION>" + TAIL + "x",
        HEAD + "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>1e3</RI-RESULT>",
        HEAD + "<RI-OPERATION>&nbsp;</RI-OPERATION>" + TAIL,
        HEAD + "<RI-OPERATION>&amp</RI-OPERATION>" + TAIL,
        HEAD + "<hex.RI-OPERATION>0</hex.RI-OPERATION>" + TAIL,
        HEAD + "<hex.RI-OPERATION>zz</hex.RI-OPERATION>" + TAIL,
        HEAD + "<RI-RESULT>0</RI-RESULT>",
        "<RECKONER-INTERFACE><RI-OPERAND-1>2147483648</RI-OPERAND-1>",
    })
    void anythingButTheLayoutIsRefused(String response) {
        assertThrows(IllegalStateException.class, () -> new DocumentFields(response));
    }

    @ParameterizedTest
    @ValueSource(strings = {"\u0001", "\n", "\u001f"})
    void aControlCharacterInHexFormIsDecoded(String operation) {
        String hex = String.format("%02X", (int) operation.charAt(0));
        DocumentFields answer = new DocumentFields(HEAD + "<hex.RI-OPERATION>" + hex + "</hex.RI-OPERATION>" + TAIL);
        assertEquals(operation, answer.operationText);
    }
}
