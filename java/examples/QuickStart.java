import ostrakon.Answer;
import ostrakon.Operation;
import ostrakon.Reckoner;
import ostrakon.RejectedRequestException;

public class QuickStart {
    public static void main(String[] args) {
        Reckoner reckoner = new Reckoner();
        Answer sum = reckoner.compute(12, Operation.ADD, 30);
        System.out.println(sum.result() + " " + sum.message());
        Answer product = reckoner.compute(2_000_000_000, Operation.MULTIPLY, 2_000_000_000);
        System.out.println(product.overflowed() + " " + product.result() + " " + product.message());
        Answer read = reckoner.respond("<RECKONER-INTERFACE><RI-OPERAND-1>7.9</RI-OPERAND-1>"
                + "<RI-OPERAND-2>3</RI-OPERAND-2><RI-OPERATION>-</RI-OPERATION></RECKONER-INTERFACE>");
        System.out.println(read);
        try {
            reckoner.respond("<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>");
        } catch (RejectedRequestException e) {
            System.out.println("rejected: " + e.getMessage() + " (index " + e.offset() + ")");
        }
    }
}
