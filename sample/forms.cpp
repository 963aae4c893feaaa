/*
 * Composes three filled-in forms, an invoice, a claim and an order, as fixed sequences of
 * FormPainter calls. The number after the letterhead is printed in the foot as the total, so it
 * must equal the number of StartPage calls. Row labels, sum labels and titles become keys in the
 * form's places, and a changed label changes its key. The amounts agree with one another within a
 * form, so a change to one line has to be carried through to the sums and to later pages.
 */
#include "sample/forms.h"

namespace tarnel::sample {

// The first page carries the details, items and total. The second repeats the number and the
// total, as a slip to be returned with the payment.
Form DrawInvoice() {
  FormPainter form(
      {"Harrowgate Office Supply", "418 Mill Race Road, Dunmore, OH 44021 - (216) 555-0142",
       "Form HOS-12 (Rev. 3)"},
      2);
  form.StartPage("INVOICE");
  form.Section("INVOICE DETAILS");
  form.Row({{"Invoice number", "INV-204817"},
            {"Invoice date", "03/14/1995"},
            {"Customer number", "58213"},
            {"Your order", "PO-77310"}});
  // Both addresses have three lines, so the row is 86 high and neither box is left half empty.
  form.Row(
      {{"Bill to", "Pellam & Voss Engineering\n2200 Canal Street, Suite 40\nEastwick, PA 19153"},
       {"Ship to", "Pellam & Voss, Receiving\n17 Foundry Lane, Dock B\nEastwick, PA 19153"}});
  form.Row({{"Sales contact", "R. Okafor"},
            {"Shipped by", "Ground freight"},
            {"Terms", "2/10, net 30"}});
  form.Section("ITEMS");
  // The shares add up to 12 with 2 for the last column, so the sums below line up with it. Six of
  // the 14 lines are filled and eight stay blank. Quantity times price gives each amount, as in 12
  // * 27.50 = 330.00.
  form.Table({{"Item", 2},
              {"Description", 5},
              {"Qty", 1, Qt::AlignRight},
              {"Unit price", 2, Qt::AlignRight},
              {"Amount", 2, Qt::AlignRight}},
             14,
             {{"CP-2010", "Copy paper, letter, case", "12", "27.50", "330.00"},
              {"TN-0440", "Toner cartridge, black", "4", "89.00", "356.00"},
              {"FF-1130", "File folders, box of 100", "15", "8.40", "126.00"},
              {"DK-3500", "Diskettes 3.5 in, box of 10", "20", "11.95", "239.00"},
              {"BX-0712", "Archive boxes with lid", "48", "2.25", "108.00"},
              {"LB-0090", "Address labels, roll", "6", "14.50", "87.00"}});
  // The six amounts add up to 1,246.00; 6% of that is 74.76, and with 38.00 for freight the total
  // is 1,358.76.
  form.Sum("Subtotal", "1,246.00");
  form.Sum("Sales tax 6%", "74.76");
  form.Sum("Freight", "38.00");
  form.Sum("Total due", "1,358.76");
  // The page is used down to 887 here, which leaves about 150 for this text before the foot at
  // 1040.
  form.SmallPrint(
      "Payment is due within thirty days of the invoice date. A service charge of one and one half "
      "percent a month is added to balances past due. Shortages and damage must be reported within "
      "ten days of delivery. Goods remain our property until they are paid for in full. Please "
      "return the remittance advice on the next page with your payment.");

  form.StartPage("REMITTANCE");
  form.Section("RETURN THIS PAGE WITH YOUR PAYMENT");
  // The invoice number stands on both pages under the same label, so its place is the one on page
  // 1. The due date is thirty days after the invoice date.
  form.Row(
      {{"Invoice number", "INV-204817"}, {"Due date", "04/13/1995"}, {"Amount due", "1,358.76"}});
  // With shares of 2 and 1 the boxes are 486 and 244 wide. The empty amount still gets a place,
  // since Row remembers a box whatever its value.
  form.Row({{"Remit to", "Harrowgate Office Supply\nP.O. Box 9120\nDunmore, OH 44021", 2},
            {"Amount enclosed", ""}});
  form.Choices({{"Check", true}, {"Money order"}, {"Bank transfer"}, {"New address"}});
  form.Section("STATEMENT OF ACCOUNT");
  // The balance runs on from line to line: 412.30, then 0.00 after the payment, then the total of
  // this invoice.
  form.Table({{"Date", 2},
              {"Reference", 2},
              {"Entry", 4},
              {"Amount", 2, Qt::AlignRight},
              {"Balance", 2, Qt::AlignRight}},
             10,
             {{"01/20/1995", "INV-203355", "Invoice", "412.30", "412.30"},
              {"02/15/1995", "CHK-10482", "Payment, thank you", "-412.30", "0.00"},
              {"03/14/1995", "INV-204817", "Invoice", "1,358.76", "1,358.76"}});
  form.SmallPrint("Write the invoice number on your check. Do not staple or fold this page.");
  return form.Finish();
}

// The three titles differ, so each page has a place of its own for its title.
Form DrawClaim() {
  FormPainter form(
      {"Northmere Mutual Insurance", "One Larkspur Plaza, Carrow, MN 55318 - (612) 555-0177",
       "Form NM-310 (Rev. 7)"},
      3);
  form.StartPage("CLAIM FORM");
  form.Section("A. POLICY");
  form.Row(
      {{"Claim number", "7730412"}, {"Policy number", "HP-48-22907"}, {"Agent", "T. Lindqvist"}});
  form.Choices({{"Homeowner", true}, {"Tenant"}, {"Automobile"}, {"Business"}});
  form.Section("B. CLAIMANT");
  form.Row({{"Name of claimant", "Margaret A. Ellery", 2}, {"Telephone", "(612) 555-0119"}});
  form.Row({{"Street address", "86 Tamarack Court"}});
  // Shares of 3, 1 and 2 give widths of 365, 121 and 244.
  form.Row({{"City", "Carrow", 3}, {"State", "MN"}, {"ZIP code", "55318", 2}});
  form.Section("C. LOSS");
  form.Row({{"Date of loss", "01/27/1995"},
            {"Time", "06:30"},
            {"Place", "Basement and utility room", 2}});
  form.Choices({{"Fire"}, {"Water", true}, {"Storm"}, {"Theft"}, {"Other"}});
  // Five line breaks make six lines, three of them blank as room to write: 17 + 6 * 19 + 2 * 6 =
  // 143 high.
  form.Row({{"Describe what happened",
             "The supply pipe behind the washing machine froze during the night and\n"
             "burst. Water stood about two inches deep in the basement before the main\n"
             "valve could be closed. A plumber replaced the pipe on the same day.\n\n\n"}});
  form.Section("D. WITNESSES AND OTHER INSURANCE");
  // The label must differ from the claimant's Telephone above, or this box would get no place of
  // its own. The same goes for the other insurer's policy number in the next row.
  form.Row({{"Witness", "Daniel Osei", 2}, {"Telephone of witness", "(612) 555-0163"}});
  form.Row({{"Other insurer", "None", 2}, {"Its policy number", ""}});
  form.SmallPrint(
      "Type or print in black ink and keep within the boxes: this form is read by machine. Send it "
      "within sixty days of the loss, with receipts, estimates and photographs. Keep damaged "
      "property until our adjuster has seen it.");

  form.StartPage("LIST OF LOSSES");
  form.Section("E. DAMAGED PROPERTY AND REPAIRS");
  // Shares of 1, 5, 2, 2 and 2 again make 12, to fit the sums. Repairs have no year or cost when
  // new, so those cells are empty strings that keep the claimed amount in its column.
  form.Table({{"No.", 1},
              {"Description", 5},
              {"Bought", 2},
              {"Cost new", 2, Qt::AlignRight},
              {"Claimed", 2, Qt::AlignRight}},
             18,
             {{"1", "Carpet and padding, 340 sq ft", "1991", "1,190.00", "830.00"},
              {"2", "Washing machine motor", "1989", "265.00", "140.00"},
              {"3", "Bookcase, pine", "1992", "180.00", "120.00"},
              {"4", "Drywall, repair and paint", "", "", "645.00"},
              {"5", "Plumber, emergency call", "", "", "212.50"}});
  // The claimed column adds up to 1,947.50; less 250.00 this leaves 1,697.50.
  form.Sum("Sum of losses", "1,947.50");
  form.Sum("Less deductible", "250.00");
  form.Sum("Net loss", "1,697.50");
  form.Section("F. CLAIM AND CONTRACTOR");
  // Repeats the net loss under a label of its own, so the two figures have separate places.
  form.Row({{"Amount claimed", "1,697.50"},
            {"Contractor", "Birchall Restoration", 2},
            {"Estimate number", "E-5521"}});

  form.StartPage("DECLARATION");
  form.Section("G. STATEMENT OF THE CLAIMANT");
  form.SmallPrint(
      "I declare that the answers in this form are true and complete, that the property listed "
      "belonged to me or to a member of my household at the time of the loss, and that I have "
      "withheld nothing that bears on this claim. I allow the company to obtain the records that "
      "it "
      "needs from contractors, public authorities and other insurers. I understand that a false "
      "statement may void the policy.");
  form.Signature("Signature of claimant");
  form.Section("H. FOR COMPANY USE ONLY");
  form.Row({{"Received", "02/06/1995"}, {"Adjuster", "K. Brandvold", 2}, {"Office", "14"}});
  form.Choices({{"Approved", true}, {"Approved in part"}, {"Inspection needed"}, {"Declined"}});
  // Three breaks after the one typed line leave three blank ones, for a height of 105.
  form.Row({{"Remarks", "Inspected 02/09. Estimate is in line with the damage.\n\n\n"}});
  return form.Finish();
}

// A single page, so its foot reads Page 1 of 1.
Form DrawOrder() {
  FormPainter form({"Pellam & Voss Engineering",
                    "2200 Canal Street, Eastwick, PA 19153 - (215) 555-0108", "Form PV-4 (Rev. 1)"},
                   1);
  form.StartPage("PURCHASE ORDER");
  form.Section("ORDER DETAILS");
  form.Row({{"Order number", "77342"}, {"Order date", "03/21/1995"}, {"Needed by", "04/10/1995"}});
  form.Row(
      {{"Supplier", "Caldbeck Fasteners\n905 Quarry Road\nAlder Falls, NY 13301"},
       {"Deliver to", "Pellam & Voss, Receiving\n17 Foundry Lane, Dock B\nEastwick, PA 19153"}});
  form.Choices({{"Ground freight", true}, {"Air freight"}, {"We collect"}});
  form.Section("ITEMS");
  // Laid out like the invoice's items, with three of 14 lines filled: 152.00 + 48.00 + 198.00 =
  // 398.00.
  form.Table({{"Stock no.", 2},
              {"Description", 5},
              {"Qty", 1, Qt::AlignRight},
              {"Unit price", 2, Qt::AlignRight},
              {"Amount", 2, Qt::AlignRight}},
             14,
             {{"HB-3816", "Hex bolt 3/8 x 2, zinc", "800", "0.19", "152.00"},
              {"HN-3800", "Hex nut 3/8, zinc", "800", "0.06", "48.00"},
              {"AN-1250", "Wedge anchor 1/2 x 5", "150", "1.32", "198.00"}});
  form.Sum("Order total", "398.00");
  form.SmallPrint(
      "Show the order number on every invoice, packing slip and carton. Tell us at once if you "
      "cannot deliver by the date given. Substitutes are not accepted without our written "
      "consent.");
  // Comes after the small print because its 80 units are taken from wherever that text ends, which
  // depends on how it wraps.
  form.Signature("Authorized by");
  return form.Finish();
}

}  // namespace tarnel::sample
