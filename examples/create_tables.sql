-- Tables of the example sessions (run with: tavrine2 sql=create_tables.sql ...).
drop table if exists public.orders;
create table public.orders (
  order_id integer not null primary key,
  order_date date,
  customer varchar(60),
  amount decimal(12,2),
  discount decimal(5,2),
  shipped_at timestamp
);
drop table if exists public.readings;
create table public.readings (
  station varchar(10) not null,
  read_at timestamp not null,
  temperature decimal(6,2),
  humidity integer
);
drop table if exists public.prices;
create table public.prices (
  sku varchar(20) not null primary key,
  name varchar(60),
  price decimal(10,2),
  valid_from date
);
insert into public.prices values ('A-100', 'Desk lamp', 19.90, '2024-01-01');
insert into public.prices values ('C-400', 'Paper tray', 8.50, '2024-01-01');
